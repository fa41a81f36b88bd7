// Writes the shared four-month data file (support/LargeDataFile.h) to the path given, through a
// temporary file beside it, so that a test never sees a half-written one.
//
// Usage: make_large_datafile PATH
#include "LargeDataFile.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_large_datafile PATH\n");
        return 2;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "make_large_datafile: %s\n", qPrintable(out.errorString()));
        return 1;
    }
    QByteArray piece;
    for (qsizetype i = 0; i < LargeDataFile::kRecords; ++i) {
        piece += LargeDataFile::record(i);
        if (piece.size() > (1 << 20) || i + 1 == LargeDataFile::kRecords) {
            if (out.write(piece) != piece.size()) {
                std::fprintf(stderr, "make_large_datafile: %s\n", qPrintable(out.errorString()));
                return 1;
            }
            piece.clear();
        }
    }
    if (!out.commit()) {
        std::fprintf(stderr, "make_large_datafile: %s\n", qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
