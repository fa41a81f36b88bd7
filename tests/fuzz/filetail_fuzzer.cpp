// libFuzzer target: any bytes as the end of a data file that a session goes on with, read back
// from the end by FileTail. Stops when reading back disagrees with reading from the start: the
// same lines at the same offsets, each cut to the same length, whatever the line ends and
// wherever the blocks read back split them (the input's first byte chooses how long the blocks
// are: shorter than a line may be, so that a line spans several and its middle is dropped, or
// longer than two of the longest, so that a whole one fits), and never a failure on a file that
// stands still. The blocks are short so that an input crosses block edges without 64 KB of
// filler in front of it, read and compared on every run.

#include "Cp1251LineCursor.h"
#include "FileTail.h"
#include "FuzzCheck.h"
#include "LineEnds.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vezha;

namespace {

struct Line {
    QByteArray text;
    qint64 start = 0;
};

QString& fileName() {
    static QTemporaryDir dir;
    static QString name = dir.filePath("tail.grf");
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const qint64 block = data[0] & 0x80 ? 2 * FileTail::longestLine + 48 + (data[0] & 0x7f) * 16
                                        : 16 + (data[0] & 0x7f);
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    {
        QFile f(fileName());
        CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CHECK(f.write(bytes) == bytes.size());
    }

    std::vector<Line> expected;
    Cp1251LineCursor cursor(bytes);
    QStringView line;
    qint64 start = 0;
    while (cursor.next(line)) {
        expected.push_back({bytes.mid(start, line.size()), start});
        start = cursor.position();
    }
    if (bytes.isEmpty() || LineEnds::isEndByte(bytes.back()))
        expected.push_back({{}, bytes.size()});
    std::reverse(expected.begin(), expected.end());

    FileTail tail(fileName());
    tail.blockSize = block;
    CHECK(!tail.open());
    CHECK(tail.size() == bytes.size());
    std::size_t i = 0;
    Line got;
    qint64 before = bytes.size() + 1;
    while (tail.previous(got.text, got.start)) {
        CHECK(i < expected.size());
        CHECK(got.start == expected[i].start && got.start < before);
        CHECK(got.text == expected[i].text.left(FileTail::longestLine + 1));
        CHECK(!got.text.contains('\r') && !got.text.contains('\n'));
        before = got.start;
        ++i;
    }
    CHECK(!tail.error());
    CHECK(i == expected.size());
    return 0;
}
