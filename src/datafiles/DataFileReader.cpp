#include "DataFileReader.h"

#include "Cp1251LineCursor.h"
#include "DataLineReader.h"

namespace vezha {

DataFileReader::DataFileReader(const TextFormats& formats) : formats_(formats) {}

DataFileOutline
DataFileReader::readBytes(QByteArrayView bytes,
                          const std::function<void(const DataRecordView&)>& onRecord) const {
    Cp1251LineCursor cursor(bytes);
    return DataLineReader(formats_).read([&](QStringView& line) { return cursor.next(line); },
                                         [](QStringView line) { return line.toString(); },
                                         [&](const DataRecordView& r, qsizetype) { onRecord(r); });
}

} // namespace vezha
