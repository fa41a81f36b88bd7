#pragma once

#include <QString>

class QWidget;

// Hints are shown in the status bar only, never as tooltips. A widget's hint is its "hint"
// property; a widget without one shows the hint of its nearest enclosing widget that has one.
namespace StatusHint {

inline constexpr const char* property = "hint";

void set(QWidget* widget, const QString& hint);
QString of(const QWidget* widget); // empty when neither it nor any enclosing widget has one
QString underPointer();

} // namespace StatusHint
