#include "LineEnds.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

// The search looks at several bytes at a time: a line end at any place among them, after text
// with Cyrillic bytes (high bit set) and bytes just above and below CR and LF, is the one found.
TEST(LineEnds, findGivesTheFirstLineEndWhereverItLies) {
    const QByteArray text("\xc2\xe5\x0c\x0b\x0e\x09\xff\x01\x80\x7f"
                          "abcdefghijklmnopqrstuvwxyz");
    for (const char end : {'\r', '\n'}) {
        for (qsizetype at = 0; at < 20; ++at) {
            for (const qsizetype from : {qsizetype(0), qsizetype(3)}) {
                if (from > at)
                    continue;
                QByteArray bytes = text.left(at) + end + text + "\r\n";
                SCOPED_TRACE(testing::Message() << int(end) << " at " << at << " from " << from);
                EXPECT_EQ(LineEnds::find(bytes.constData(), from, bytes.size()), at);
                // Only the bytes up to `size` count.
                EXPECT_EQ(LineEnds::find(bytes.constData(), from, at), at);
            }
        }
    }
    EXPECT_EQ(LineEnds::find(text.constData(), 0, text.size()), text.size());
}

} // namespace
