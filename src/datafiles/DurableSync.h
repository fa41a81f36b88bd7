#pragma once

#include <QString>
#include <optional>

class QFileDevice;

namespace vezha {

// Asks the operating system to put what was written to an open file on the disk itself, not only
// in its cache, so that a power cut right after a record step loses nothing.
namespace DurableSync {
// nullopt on success, else the operating system's reason. The file must be open and flushed.
std::optional<QString> toDisk(QFileDevice& file);
} // namespace DurableSync

} // namespace vezha
