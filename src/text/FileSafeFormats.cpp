/*
 * Decides whether the regional formats can be written into Windows-1251 files. The constructor
 * renders sample dates and times through TextFormats and tries to encode each with Cp1251Codec,
 * stopping at the first text that fails. If any fails, the formats are replaced with an ISO date
 * and a 24-hour time with no markers. replaced_ records the swap so that the caller can show
 * notice().
 */
#include "FileSafeFormats.h"

#include "Cp1251Codec.h"
#include "DateSeparatorRule.h"
#include "TextFormats.h"

#include <QByteArray>
#include <QDate>
#include <QTime>

namespace vezha {

namespace {

bool fitsCp1251(const LocaleFormats& formats) {
    const DateSeparatorRule rule;
    const TextFormats texts(formats, rule);
    QByteArray bytes;
    // Every month and day name and both markers come up among these.
    for (int month = 1; month <= 12; ++month) {
        // Days 11 to 22 exist in every month, so each sample date is valid.
        if (!Cp1251Codec::encode(texts.dateText(QDate(2026, month, month + 10)), bytes))
            return false;
    }
    for (const QTime time : {QTime(9, 5, 7), QTime(21, 5, 7)}) {
        if (!Cp1251Codec::encode(texts.timeText(time), bytes))
            return false;
    }
    return true;
}

} // namespace

FileSafeFormats::FileSafeFormats(const LocaleFormats& formats) : formats_(formats) {
    if (fitsCp1251(formats))
        return;
    formats_ = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("-"), QStringLiteral("HH:mm:ss"),
                QStringLiteral(":"),          QString(),           QString()};
    replaced_ = true;
}

QString FileSafeFormats::notice() {
    return QStringLiteral("Дату й час регіональних налаштувань не можна записати у файли "
                          "(Windows-1251): у файлах вони мають вигляд 2026-12-15 і 18:42:24");
}

} // namespace vezha
