#include "ComPortNames.h"

namespace vezha::ComPortNames {

QStringList all() { return {"COM1", "COM2", "COM3", "COM4", "COM5"}; }
QString devicePath(const QString& comName, const QProcessEnvironment&) { return comName; }

} // namespace vezha::ComPortNames
