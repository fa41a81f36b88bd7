#include "DataFileReader.h"

#include "TextFormats.h"

namespace vezha {

DataFileReader::DataFileReader(const TextFormats& formats) : formats_(formats) {}
DataFileContent DataFileReader::read(const QStringList&) const { return {}; }

} // namespace vezha
