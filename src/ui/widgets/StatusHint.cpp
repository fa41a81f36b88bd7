/*
 * Stores a status-bar hint as a widget property and finds it by walking up the parents.
 */
#include "StatusHint.h"

#include <QApplication>
#include <QCursor>
#include <QVariant>
#include <QWidget>

namespace StatusHint {

void set(QWidget* widget, const QString& hint) {
    widget->setProperty(property, hint);
}

QString of(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QString hint = widget->property(property).toString();
        if (!hint.isEmpty())
            return hint;
        // The search stops at the window, so a dialog never shows its owner's hint.
        if (widget->isWindow())
            break;
    }
    return {};
}

QString underPointer() {
    // widgetAt gives null away from the application's widgets, and of() then returns empty.
    return of(QApplication::widgetAt(QCursor::pos()));
}

} // namespace StatusHint
