/*
 * Keeps, in a small JSON file beside the session, how far the broker has acknowledged the data
 * file: a record count, a byte offset and a tail of bytes no longer than that offset, stored in
 * base64. load returns nothing for a file it cannot read or check, so such a file counts as no
 * state. save writes the whole file in one call.
 */
#include "OutboxState.h"

#include "RegularFile.h"
#include "WholeFile.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vezha {

namespace {

constexpr qint64 largestState = 4096; // a record's three lines and two numbers

} // namespace

QString OutboxState::fileName(const QString& baseName) {
    return baseName + QStringLiteral(".mqtt");
}

std::optional<OutboxState> OutboxState::load(const QString& fileName) {
    RegularFile file(fileName);
    // Any result from open, or a file larger than largestState bytes, means no state. The size
    // limit also bounds the read loop.
    if (file.open() || file.sizeAtOpening() > largestState)
        return std::nullopt;
    QByteArray bytes;
    while (file.readBlock(bytes, largestState)) {
    }
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    const QJsonValue record = o.value(QStringLiteral("record"));
    const QJsonValue offset = o.value(QStringLiteral("offset"));
    const QJsonValue tail = o.value(QStringLiteral("tail"));
    if (!record.isDouble() || !offset.isDouble() || !tail.isString())
        return std::nullopt;
    OutboxState state;
    // Both numbers are stored as JSON doubles, which hold whole numbers exactly up to 2^53.
    state.record = qint64(record.toDouble());
    state.offset = qint64(offset.toDouble());
    const auto decoded = QByteArray::fromBase64Encoding(tail.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The two counts must agree: record 0 with offset 0 is the start of the file, but record 3
    // with offset 0 is rejected. A tail longer than the offset is also rejected.
    if (!decoded || state.record < 0 || state.offset < 0 ||
        state.offset < qint64(decoded.decoded.size()) || (state.record == 0) != (state.offset == 0))
        return std::nullopt;
    state.tail = *decoded;
    return state;
}

std::optional<FileError> OutboxState::save(const QString& fileName) const {
    const QJsonObject o{{QStringLiteral("record"), double(record)},
                        {QStringLiteral("offset"), double(offset)},
                        {QStringLiteral("tail"), QString::fromLatin1(tail.toBase64())}};
    return WholeFile::write(fileName, QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace vezha
