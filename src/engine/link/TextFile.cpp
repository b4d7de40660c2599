/*
 * Reads files as strict UTF-8, with one decoder behind both entry points. readUtf8File refuses a
 * file over its limit, while readUtf8Prefix cuts it there.
 */
#include "engine/link/TextFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace engine {

namespace {

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    // Stateless makes an unfinished sequence at the end an error instead of keeping it for a later
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Where a UTF-8 text cut after `bytes` ends its last whole character: the
// lead byte of an unfinished sequence and its continuation bytes go.
qsizetype wholeCharacterEnd(const QByteArray& bytes) {
    qsizetype end = bytes.size();
    qsizetype continuation = 0;
    while (end > 0 && continuation < 3 && (static_cast<uchar>(bytes[end - 1]) & 0xC0) == 0x80) {
        --end;
        ++continuation;
    }
    // Nothing but continuation bytes: the length is left alone, and decoding then rejects the
    // text.
    if (end == 0) {
        return bytes.size();
    }
    const auto lead = static_cast<uchar>(bytes[end - 1]);
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // For 41 E2 82 the walk back passes 82 and finds E2, which needs three bytes but has two, so
    // the end becomes 1 and only 41 stays.
    if (length > 1 && continuation + 1 < length) {
        return end - 1;
    }
    return bytes.size();
}

} // namespace

std::optional<QString> readUtf8Prefix(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.read(std::max<qint64>(maxBytes, 0));
    // Only a read that stopped short of the file's end is trimmed; a broken character at the real
    // end still fails decoding.
    if (!file.atEnd()) {
        bytes.truncate(wholeCharacterEnd(bytes));
    }
    return decodeUtf8(bytes);
}

std::optional<QString> readUtf8File(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The extra byte tells a file of exactly maxBytes from a larger one.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        return std::nullopt;
    }
    return decodeUtf8(bytes);
}

} // namespace engine
