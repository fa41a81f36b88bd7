#include "WindowApplication.h"

#include <QEvent>
#include <QTimer>

WindowApplication::WindowApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool WindowApplication::notify(QObject* receiver, QEvent* event) {
    // QTimer itself, no subclass: not a widget, a window or a gesture. The application's and the
    // timer's event filters still see the tick.
    if (receiver && event->type() == QEvent::Timer &&
        receiver->metaObject() == &QTimer::staticMetaObject)
        return QCoreApplication::notify(receiver, event);
    return QApplication::notify(receiver, event);
}
