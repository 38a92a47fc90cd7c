#include "core/tag_block.h"

#include <algorithm>

#include "core/code_page.h"

namespace {

const QString unknown = QStringLiteral("Unknown");

// Byte positions count from 1, as the tag's layout is written.
QByteArrayView bytesAt(QByteArrayView block, qsizetype first, qsizetype length) {
    const qsizetype from = std::min(first - 1, block.size());
    return block.sliced(from, std::min(length, block.size() - from));
}

// Spaces are the same byte in the code page, so the field is cut and trimmed before decoding.
QByteArrayView trimSpaces(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && bytes[begin] == ' ')
        ++begin;
    while (end > begin && bytes[end - 1] == ' ')
        --end;
    return bytes.sliced(begin, end - begin);
}

} // namespace

QString cleanTagField(QByteArrayView field) {
    const qsizetype nul = field.indexOf('\0');
    const QByteArrayView text = trimSpaces(field.first(nul >= 0 ? nul : field.size()));
    return text.isEmpty() ? unknown : codePage::toUnicode(text);
}

SongTag songTagOf(QByteArrayView block) {
    if (!block.startsWith("TAG"))
        return {unknown, unknown};
    return {cleanTagField(bytesAt(block, 34, 30)), cleanTagField(bytesAt(block, 4, 30))};
}

std::optional<int> genreNumberOf(const QByteArray &block) {
    if (block.size() < tagBlockSize || block.left(3).toLower() != "tag")
        return std::nullopt;
    return static_cast<unsigned char>(block[tagBlockSize - 1]);
}
