#include "FileError.h"

namespace vezha {

QString FileError::message() const { return fileName + ": " + reason; }

} // namespace vezha
