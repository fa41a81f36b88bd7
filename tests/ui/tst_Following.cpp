// An opened data file that another writer goes on appending to: the list and the graph take its
// new records, the status bar says which file is followed, and what ends following ends it. Real
// windows offscreen, real files, the file system's watcher and the poll in real time.
#include "AppRig.h"
#include "Cp1251Bytes.h"
#include "DataFileFollowing.h"
#include "DisplayList.h"
#include "GraphSeries.h"
#include "PseudoTerminal.h"
#include "ReadingLoop.h"
#include "RecordingSession.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QAction>
#include <QDir>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <cstdio>

namespace {

struct WithPty {
    PseudoTerminal pty;
};

// The program with a quiet pseudo-terminal as COM1, and a data file another writer appends to.
struct Rig : WithPty, AppRig {
    Rig() : AppRig(pty.slavePath()) { form().show(); }

    QString file = dir.file("night.grf");
    void append(const QStringList& lines) const {
        QFile f(file);
        QVERIFY(f.open(QIODevice::Append));
        const QByteArray bytes = cp1251(lines);
        QCOMPARE(f.write(bytes), bytes.size());
    }
    void open(const QString& name) {
        prompts.openAnswers.enqueue(name);
        form().BitBtn5->click();
    }
    QString status() const { return form().statusPanel(2)->text(); }
    QString following(const QString& name) const {
        return QStringLiteral("Стежу за файлом «%1»").arg(QDir::toNativeSeparators(name));
    }
    QStringList list() const { return app->display().lines(); }
};

const QString kH1 = QStringLiteral("  Час             Темп");
const QString kH2 = QStringLiteral(" виміру            C");
const QString kEnd(31, u'-');

} // namespace

class TestFollowing : public QObject {
    Q_OBJECT
private slots:
    void newRecordsJoinTheListAndTheGraphBeforeTheEndLine();
    void aFileOpenedEmptyTakesItsHeadersWithItsFirstRecord();
    void followingEnds_data();
    void followingEnds();
    void aFileCutBackEndsFollowingWithTheReason();
    void whatCannotBeFollowedEndsItWithTheReason_data();
    void whatCannotBeFollowedEndsItWithTheReason();
};

void TestFollowing::newRecordsJoinTheListAndTheGraphBeforeTheEndLine() {
    Rig rig;
    rig.append({"15.12.2026", "23:59:58", "1000", "15.12.2026", "23:59:59", "1001"});
    rig.open(rig.file);
    QCOMPARE(rig.list(), (QStringList{"------- 15.12.2026 -------", kH1, kH2, "23:59:58   -   1000",
                                      "23:59:59   -   1001", kEnd}));
    QCOMPARE(rig.status(), rig.following(rig.file));

    rig.append({"16.12.2026", "00:00:00", "1002"});
    QTRY_COMPARE(rig.app->graph().count(), 3);
    rig.append({"16.12.2026", "00:00:01", "1003"});
    QTRY_COMPARE(rig.app->graph().count(), 4);
    QCOMPARE(rig.list(), (QStringList{"------- 15.12.2026 -------", kH1, kH2, "23:59:58   -   1000",
                                      "23:59:59   -   1001", "------- 16.12.2026 -------",
                                      "00:00:00   -   1002", "00:00:01   -   1003", kEnd}));
    QCOMPARE(rig.form().Memo3->model()->rowCount(), 9);
    QCOMPARE(rig.form().Memo3->model()->index(8, 0).data().toString(), kEnd);
    QCOMPARE(rig.app->graph().label(3), QStringLiteral("16.12.2026 00:00:01")); // blue, dated
    QCOMPARE(rig.status(), rig.following(rig.file));
}

// A recorder's file opened before its first reading: the first one brings the header lines and
// the graph's caption that opening the file then would have shown.
void TestFollowing::aFileOpenedEmptyTakesItsHeadersWithItsFirstRecord() {
    Rig rig;
    rig.append({});
    rig.open(rig.file);
    QCOMPARE(rig.list(), QStringList{kEnd});
    rig.append({"15.12.2026", "22:00:00", "1000"});
    QTRY_COMPARE(rig.app->graph().count(), 1);
    QCOMPARE(rig.list(),
             (QStringList{"------- 15.12.2026 -------", kH1, kH2, "22:00:00   -   1000", kEnd}));
    QCOMPARE(rig.app->form6().windowTitle(), QStringLiteral("15.12.2026"));
}

void TestFollowing::followingEnds_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Очистити") << "clear";
    QTest::newRow("another file opened") << "open";
    QTest::newRow("Дані: this window's own recording") << "data";
}

// After it, a record added to the file shows nowhere, and the status bar no longer names it.
void TestFollowing::followingEnds() {
    QFETCH(QString, action);
    Rig rig;
    rig.append({"15.12.2026", "22:00:00", "1000"});
    rig.open(rig.file);
    rig.append({"15.12.2026", "22:00:01", "1001"});
    QTRY_COMPARE(rig.app->graph().count(), 2);

    if (action == "clear") {
        rig.prompts.warningAnswers.enqueue(true);
        rig.form().N10->trigger();
    } else if (action == "open") {
        const QString other = rig.dir.file("other.grf");
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cp1251({"14.12.2026", "09:00:00", "900"}));
        f.close();
        rig.open(other);
        QCOMPARE(rig.status(), rig.following(other));
    } else {
        rig.startReading();
        QVERIFY(rig.app->loop().isReading());
    }
    QVERIFY(rig.status() != rig.following(rig.file));
    const QStringList before = rig.list();
    const qsizetype points = rig.app->graph().count();

    // The file system tells this watcher when it tells the window's: once it has, and the events
    // of that moment have been handled, the window would have read the record.
    QFileSystemWatcher watcher({rig.file});
    QSignalSpy told(&watcher, &QFileSystemWatcher::fileChanged);
    rig.append({"15.12.2026", "22:00:02", "1002"});
    QVERIFY(told.wait());
    QCoreApplication::processEvents();
    QCOMPARE(rig.list(), before);
    QCOMPARE(rig.app->graph().count(), points);
    // Nor can the poll bring it later: nothing follows the file, or only the file opened instead.
    const vezha::DataFileFollowing& following = rig.app->session().following();
    QCOMPARE(following.isFollowing(), action == "open");
}

void TestFollowing::aFileCutBackEndsFollowingWithTheReason() {
    Rig rig;
    rig.append({"15.12.2026", "22:00:00", "1000", "15.12.2026", "22:00:01", "1001"});
    rig.open(rig.file);
    QVERIFY(QFile::resize(rig.file, 10));
    QTRY_COMPARE(rig.status(), QStringLiteral("Стеження за файлом «%1» припинено: файл скоротився")
                                   .arg(QDir::toNativeSeparators(rig.file)));
    QCOMPARE(rig.app->graph().count(), 2); // what was shown stays
    QVERIFY(openBoxes().isEmpty());
}

void TestFollowing::whatCannotBeFollowedEndsItWithTheReason_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("replaced by a longer copy of itself") << "replace"
                                                         << "файл замінено іншим";
    QTest::newRow("a damaged line, the writer stopped") << "damage"
                                                        << "рядок 7: «hello» — неправильна дата";
}

// Another file under its name (whatever it holds) and a line that cannot be part of a record end
// following at once with the reason; nothing of either joins the list or the graph.
void TestFollowing::whatCannotBeFollowedEndsItWithTheReason() {
    QFETCH(QString, change);
    QFETCH(QString, reason);
    Rig rig;
    rig.append({"15.12.2026", "22:00:00", "1000", "15.12.2026", "22:00:01", "1001"});
    rig.open(rig.file);
    QCOMPARE(rig.status(), rig.following(rig.file));
    if (change == "replace") {
        const QString copy = rig.dir.file("copy.grf");
        QVERIFY(QFile::copy(rig.file, copy));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::Append));
        f.write(cp1251({"15.12.2026", "22:00:02", "1002"}));
        f.close();
        QVERIFY(std::rename(QFile::encodeName(copy).constData(),
                            QFile::encodeName(rig.file).constData()) == 0);
    } else {
        rig.append({"hello"});
    }
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(),
                              QStringLiteral("Стеження за файлом «%1» припинено: %2")
                                  .arg(QDir::toNativeSeparators(rig.file), reason),
                              2000);
    QCOMPARE(rig.app->graph().count(), 2);
    QVERIFY(openBoxes().isEmpty());
}

QTEST_MAIN(TestFollowing)
#include "tst_Following.moc"
