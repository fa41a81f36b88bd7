#pragma once

#include <QApplication>

class QEvent;
class QObject;

// The windows' application. A timer's tick reaches its timer as in a program without windows:
// QApplication's own delivery also asks of every event whether a gesture (any list or scroll area
// sets up the gestures' manager), a popup or a tooltip is concerned, which a timer's tick never
// is. While reading, some eighty ticks a second made that a tenth of what the window costs above
// vezha-record on the same loop.
class WindowApplication final : public QApplication {
public:
    WindowApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
