#include "StatusOutput.h"

#include "QtPrinters.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace vezha {
namespace {

using namespace std::chrono_literals;
using State = RecorderStatus::State;

RecorderStatus status(State state, int written, std::chrono::seconds elapsed = 0s) {
    return {
        state,    elapsed, written, QStringLiteral("1000"), QStringLiteral("15.12.2026 10:00:00"),
        QString()};
}

class StatusOutputTest : public ::testing::Test {
protected:
    QBuffer buffer;
    void SetUp() override { buffer.open(QIODevice::WriteOnly); }
    QString written() const { return QString::fromUtf8(buffer.data()); }
};

// Off a terminal, the journal gets one line per change of state and none per reading.
TEST_F(StatusOutputTest, linesOnlyWhenTheStateChanges) {
    StatusOutput out(buffer, StatusOutput::Mode::Lines);
    out.show(status(State::Reading, 0));
    out.show(status(State::Reading, 1, 1s));
    out.show(status(State::Reading, 2, 2s));
    out.show(status(State::Reconnecting, 2, 3s));
    out.show(status(State::Reconnecting, 2, 4s));
    out.message("Зв'язок відновлено");
    out.show(status(State::Reading, 2, 5s));
    out.finish();
    EXPECT_EQ(written(), "15.12.2026 10:00:00  читання\n"
                         "15.12.2026 10:00:00  зв'язок утрачено, відновлення\n"
                         "Зв'язок відновлено\n"
                         "15.12.2026 10:00:00  читання\n");
}

// On a terminal one line is rewritten in place; a message goes above it and the line comes back.
TEST_F(StatusOutputTest, oneLineInPlaceOnATerminal) {
    StatusOutput out(buffer, StatusOutput::Mode::InPlace);
    out.show(status(State::NoData, 12, 3723s));
    const QString first = "\r1:02:03  записано 12  останній показ 1000  пірометр не надсилає даних";
    EXPECT_EQ(written(), first);
    out.show(status(State::Reading, 13, 3724s));
    const QString second = "1:02:04  записано 13  останній показ 1000  читання";
    // The shorter line covers the longer one before it.
    EXPECT_EQ(written(), first + "\r" + second.leftJustified(first.size() - 1));
    buffer.buffer().clear();
    buffer.seek(0);
    out.message("Зв'язок відновлено");
    out.finish();
    EXPECT_EQ(written(),
              "\r" + QString(second.size(), ' ') + "\rЗв'язок відновлено\n\r" + second + "\n");
}

} // namespace
} // namespace vezha
