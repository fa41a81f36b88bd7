#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTextCodec>

// The bytes of a Windows-1251 file with CR LF line ends, encoded independently of the code under
// test: what the tests expect on disk, and the files they hand to readers.
inline QByteArray cp1251(const QStringList& lines) {
    QByteArray out;
    for (const auto& l : lines)
        out += QTextCodec::codecForName("Windows-1251")->fromUnicode(l) + "\r\n";
    return out;
}
