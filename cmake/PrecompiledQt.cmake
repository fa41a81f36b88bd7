# Precompiled Qt headers: most of a file's compile time here is Qt's headers, read again for
# every file. A target names the part of Qt it uses most; targets of the same kind and flags take
# one precompiled header between them (REUSE_FROM), so that it is made once, not once a target.
#   vezha_precompile_qt(TARGET core|widgets [REUSE_FROM OTHER])
function(vezha_precompile_qt target kind)
    if(NOT VEZHA_PCH)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "REUSE_FROM" "")
    if(arg_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
        return()
    endif()
    # The headers our files include most, not all of QtCore: a smaller header is made sooner and
    # loaded faster by each file.
    set(headers <QObject> <QString> <QStringList> <QByteArray> <QDate> <QDateTime> <QFile>
                <QFileInfo> <QDir> <QLocale> <QHash> <QList> <QTimer> <QCoreApplication>
                <algorithm> <chrono> <functional> <memory> <optional> <vector>)
    if(kind STREQUAL "widgets")
        list(APPEND headers <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLayout>
                            <QPainter> <QAction> <QMenu> <QMessageBox> <qcustomplot.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
