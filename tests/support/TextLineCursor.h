#pragma once

#include <QStringView>

// Walks the lines of a whole text without copying them: a line ends at CR, LF or CR LF, and a
// line end at the very end of the text gives no extra empty line.
class TextLineCursor {
public:
    explicit TextLineCursor(QStringView text) : text_(text) {}

    // The next line, or false when the text has no more lines.
    bool next(QStringView& line) {
        if (pos_ >= text_.size())
            return false;
        const char16_t* const begin = text_.utf16();
        const qsizetype size = text_.size();
        qsizetype end = pos_;
        while (end < size && begin[end] != u'\r' && begin[end] != u'\n')
            ++end;
        line = text_.sliced(pos_, end - pos_);
        pos_ = end + 1;
        if (end + 1 < size && begin[end] == u'\r' && begin[end + 1] == u'\n')
            ++pos_;
        return true;
    }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};
