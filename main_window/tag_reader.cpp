#include <algorithm>
#include <cstdint>

#include <QComboBox>
#include <QLabel>

#include "controls/song_grid.h"
#include "core/skip_steps.h"
#include "core/tag_block.h"
#include "main_window/frm_main.h"
#include "system/files/file_access.h"
#include "system/files/file_pass.h"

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
    tryStep([&] { tagStart = FileLen(path) - tagBlockSize; });
    // A file of 128 bytes or fewer has no room for a tag after its sound: it keeps its path.
    if (tagStart <= 0)
        return;
    char block[tagBlockSize];
    std::fill(std::begin(block), std::end(block), '-');
    // The results are not looked at: a file that cannot be read leaves the dashes in the block.
    const HFILE file = _lopen(path, OF_READ);
    _llseek(file, tagStart, FILE_BEGIN);
    _lread(file, block, tagBlockSize);
    _lclose(file);

    const SongTag tag = songTagOf(QByteArrayView(block, tagBlockSize));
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
        const auto genre = genreNumberOf(file.get(file.length() - 127, tagBlockSize));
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
