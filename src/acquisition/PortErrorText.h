#pragma once

#include <QString>

namespace vezha {

struct OpenFailure;

// What the user is told when a port will not open.
namespace PortErrorText {
// "Помилка відкриття порту " followed by the port name, e.g. "... COM3".
QString message(const QString& comName);
// The device and the operating system's reason, with a hint for the usual causes.
QString details(const OpenFailure& failure);
} // namespace PortErrorText

} // namespace vezha
