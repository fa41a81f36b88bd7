#pragma once

#include <QString>
#include <optional>

namespace vezha {

// The reasons the operating system gives that a user of Вежа meets (a full disk, a missing
// folder, a device that is gone...), in Ukrainian words of our own: the system's own words come
// in the language it was installed in, and would stand in a Ukrainian sentence as they are.
namespace SystemErrorText {
// The Ukrainian text of an errno value (a Win32 error code on Windows), or nullopt for one that
// is not among them.
std::optional<QString> ofCode(int code);
// The same for a reason already put into words by the system library or by Qt: each known code
// is compared with both wordings. Qt's "Unknown error" is said in Ukrainian too.
std::optional<QString> ofText(const QString& systemText);
// ofText, else the text as it is.
QString inUkrainian(const QString& systemText);
} // namespace SystemErrorText

} // namespace vezha
