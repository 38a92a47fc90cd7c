#include "main_window/tag_reader.h"

#include <algorithm>
#include <cstdint>

#include <QComboBox>
#include <QLabel>

#include "main_window/frm_main.h"
#include "main_window/song_grid.h"
#include "platform/code_page.h"
#include "platform/file_access.h"
#include "platform/file_pass.h"
#include "platform/skip_steps.h"

namespace {

constexpr int blockSize = 128;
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
    if (block.size() < blockSize || block.left(3).toLower() != "tag")
        return std::nullopt;
    return static_cast<unsigned char>(block[blockSize - 1]);
}

void frmMain::Processing() {
    // The rows come folder by folder, as the search found them.
    const FilePass pass;
    int lastRow = 0;
    skipFailingSteps({
        [&] { lstFiles->setCol(0); },
        [&] { lastRow = lstFiles->Rows() - 1; },
    });
    for (int row = 1; row <= lastRow; ++row) {
        skipFailingSteps({
            [&] { lstFiles->setCol(0); },
            [&] { lstFiles->setRow(row); },
            [&] { get_details(lstFiles->Text()); },
        });
    }
}

void frmMain::get_details(const QString &path) {
    std::int64_t tagStart = 0;
    tryStep([&] { tagStart = FileLen(path) - blockSize; });
    // A file of 128 bytes or fewer has no room for a tag after its sound: it keeps its path.
    if (tagStart <= 0)
        return;
    char block[blockSize];
    std::fill(std::begin(block), std::end(block), '-');
    // The results are not looked at: a file that cannot be read leaves the dashes in the block.
    const HFILE file = _lopen(path, OF_READ);
    _llseek(file, tagStart, FILE_BEGIN);
    _lread(file, block, blockSize);
    _lclose(file);

    const SongTag tag = songTagOf(QByteArrayView(block, blockSize));
    skipFailingSteps({
        [&] { lstFiles->setCol(0); },
        [&] { lstFiles->setText(tag.artist); },
        [&] { lstFiles->setCol(1); },
        [&] { lstFiles->setText(tag.title); },
    });
}

void frmMain::lstFiles_Click() {
    // Only a click that leaves the selection ending at the first song row sorts.
    if (lstFiles->RowSel() != 1)
        return;
    skipFailingSteps({
        [&] { lblColSel->setText(QString::number(lstFiles->MouseCol())); },
        [&] { lstFiles->setCol(lblColSel->text().toInt()); },
        [&] { lstFiles->setSort(1); },
    });
}

void frmMain::GetTagInf(const QString &MP3File) {
    tryStep([&] {
        const BinaryFile file(MP3File);
        const auto genre = genreNumberOf(file.get(file.length() - 127, blockSize));
        if (!genre)
            return;
        for (int position = 0; position < Genre->count(); ++position) {
            if (Genre->itemData(position).toInt() == *genre) {
                Genre->setCurrentIndex(position);
                return;
            }
        }
    });
}
