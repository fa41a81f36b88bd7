#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// vezha-export, the built program, run as a person would run it.
struct Outcome {
    int exitCode = -1; // -1 also when it had not ended after `mostMs` (then it is killed)
    QByteArray out;
    QByteArray err;
};

// Ukrainian regional settings: dates "dd.MM.yy", times "HH:mm:ss".
inline QProcessEnvironment ukrainianSettings() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_TIME"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("uk_UA.UTF-8"));
    return env;
}

// Under Ukrainian regional settings.
inline Outcome run(const QStringList& arguments, int mostMs = 30000) {
    QProcess process;
    process.setProcessEnvironment(ukrainianSettings());
    process.start(QStringLiteral(VEZHA_EXPORT_PATH), arguments);
    if (!process.waitForFinished(mostMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// A folder of input files for vezha-export.
class VezhaExportFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};
