#include "WindowApplication.h"

#include <QTimer>
#include <QWidget>
#include <QtTest/QtTest>

namespace {

// Counts the timer events it sees pass.
struct TimerEvents : QObject {
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            seen << object;
        return false;
    }
    QList<QObject*> seen;
};

// A widget's own timer, which takes the windows' way.
struct TickingWidget : QWidget {
    void timerEvent(QTimerEvent*) override { ++ticks; }
    int ticks = 0;
};

} // namespace

class TestWindowApplication : public QObject {
    Q_OBJECT
private slots:
    // A timer's tick, handed on as a program without windows hands it, still passes the
    // application's and the timer's own event filters on its way, as a widget's does.
    void timerTicksPassEveryFilter() {
        TimerEvents application;
        TimerEvents own;
        qApp->installEventFilter(&application);
        QTimer timer;
        timer.installEventFilter(&own);
        int timeouts = 0;
        connect(&timer, &QTimer::timeout, [&] { ++timeouts; });
        timer.start(1);
        TickingWidget widget;
        widget.startTimer(1);

        QTRY_VERIFY(timeouts >= 2 && widget.ticks >= 2);
        QVERIFY(own.seen.contains(&timer));
        QVERIFY(application.seen.contains(&timer));
        QVERIFY(application.seen.contains(&widget));
        qApp->removeEventFilter(&application);
    }

    // A filter on the timer that takes its tick away still stops it.
    void aFilterTakesTheTickAway() {
        struct Swallow : QObject {
            bool eventFilter(QObject*, QEvent* event) override {
                return event->type() == QEvent::Timer;
            }
        } swallow;
        QTimer timer;
        timer.installEventFilter(&swallow);
        int timeouts = 0;
        connect(&timer, &QTimer::timeout, [&] { ++timeouts; });
        timer.start(1);
        QTimer other; // ticks on beside it, so the wait ends
        int others = 0;
        connect(&other, &QTimer::timeout, [&] { ++others; });
        other.start(1);
        QTRY_VERIFY(others >= 5);
        QCOMPARE(timeouts, 0);
    }
};

int main(int argc, char** argv) {
    WindowApplication app(argc, argv);
    TestWindowApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowApplication.moc"
