#pragma once

#include "Cp1251Codec.h"
#include <QByteArray>
#include <QStringList>

// The bytes of a Windows-1251 file with CR LF line ends, encoded independently of the code under
// test: what the tests expect on disk, and the files they hand to readers.
inline QByteArray cp1251(const QStringList& lines) {
    QByteArray out;
    for (const auto& l : lines)
        out += vezha::Cp1251Codec::encode(l) + "\r\n";
    return out;
}
