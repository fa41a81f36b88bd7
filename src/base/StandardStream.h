#pragma once

#include <QIODevice>
#include <QStringDecoder>
#include <cstdio>
#include <mutex>

class QString;

namespace vezha {

// Standard output or standard error as the programs write their texts to them. Through a pipe,
// into a file or on a Linux terminal the bytes go as they are (UTF-8). On a Windows console
// they are the text itself, as UTF-16 (WriteConsoleW): the console shows it right whatever its
// code page, where UTF-8 bytes would come out as mojibake in an OEM one. Every write reaches the
// system at once: a line of a stopped or killed program is not left in a buffer.
class StandardStream : public QIODevice {
public:
    static StandardStream& output();
    static StandardStream& error();

    // A console or terminal a person reads, rather than a pipe or a file.
    bool isConsole() const { return console_; }
    // False when not all of it was written. May be called from any thread.
    bool print(const QString& text);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    explicit StandardStream(std::FILE* stream);
    bool put(const char* data, qint64 size);
    bool putOnConsole(const QString& text);

    std::FILE* stream_;
    void* consoleHandle_ = nullptr; // Windows: the console's, when the stream is one
    bool console_ = false;
    std::mutex mutex_;
    // A character split between two writes comes out whole with the second.
    QStringDecoder decoder_{QStringDecoder::Utf8};
};

} // namespace vezha
