// A file's lines read from its end back: the same lines, with the same line ends, as reading
// from its start gives, wherever the blocks read back happen to split them.
#include "FileTail.h"
#include "Cp1251LineCursor.h"

#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

struct Line {
    QByteArray text; // at most FileTail::longestLine + 1 bytes, as both readers give them
    qint64 start = 0;
};

// From the start, as an opening reads (the last line first, to compare).
std::vector<Line> forward(const QByteArray& bytes) {
    std::vector<Line> lines;
    Cp1251LineCursor cursor(bytes);
    QStringView line;
    qint64 start = 0;
    while (cursor.next(line)) {
        lines.push_back({bytes.mid(start, line.size()), start});
        start = cursor.position();
    }
    // A file that ends in a line end (or is empty) has an empty last line after it.
    if (bytes.isEmpty() || bytes.endsWith('\r') || bytes.endsWith('\n'))
        lines.push_back({{}, bytes.size()});
    std::reverse(lines.begin(), lines.end());
    return lines;
}

std::vector<Line> backward(const QString& path) {
    FileTail tail(path);
    EXPECT_FALSE(tail.open().has_value());
    std::vector<Line> lines;
    Line line;
    while (tail.previous(line.text, line.start))
        lines.push_back(line);
    EXPECT_FALSE(tail.error().has_value());
    return lines;
}

TEST(FileTail, givesTheLinesAnOpeningReadsWhateverTheirEnds) {
    const QByteArray blockEdge(64 * 1024 - 9, 'x'); // puts the next line end across a block's edge
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"crLf", "15.12.26\r\n10:00:00\r\n1000\r\n"},
        {"lf", "15.12.26\n10:00:00\n1000\n"},
        {"loneCr", "15.12.26\r10:00:00\r1000\r"},
        {"mixed, and empty lines between", "a\r\n\r\rb\n\r\nc\n\rd"},
        {"lfCr is two line ends", "a\n\rb"},
        {"no line end at the end", "15.12.26\r\n10:00:00\r\n10"},
        {"crLf across a block's edge", "12345678" + blockEdge + "\r\nend\r\n"},
        {"crLf split by a block's edge", "1234567" + blockEdge + "\r\nend\r\n"},
        {"a lone CR at a block's edge", "123456" + blockEdge + "\r\rend\r"},
        {"a line far longer than any", "a\r" + QByteArray(200'000, '9') + "\rb\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = dir.file("tail.grf");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const std::vector<Line> expected = forward(c.bytes);
        const std::vector<Line> got = backward(path);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].start, expected[i].start) << "line " << i << " from the end";
            EXPECT_EQ(got[i].text, expected[i].text.left(FileTail::longestLine + 1));
        }
    }
}

} // namespace
