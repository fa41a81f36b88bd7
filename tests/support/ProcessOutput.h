#pragma once

#include "WaitUntil.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

// A program's standard output, gathered into `out` as it comes.

// Until it says `text` after the first `from` characters; whether it did.
inline bool saysSoon(QProcess& program, QByteArray& out, const QString& text, qsizetype from = 0) {
    return waitUntil([&] {
        program.waitForReadyRead(100);
        out += program.readAllStandardOutput();
        return QString::fromLocal8Bit(out).indexOf(text, from) >= 0;
    });
}

// What it has said so far; its length in characters.
inline qsizetype saidSoFar(QProcess& program, QByteArray& out) {
    program.waitForReadyRead(100);
    out += program.readAllStandardOutput();
    return QString::fromLocal8Bit(out).size();
}
