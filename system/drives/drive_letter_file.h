#pragma once

#include <vector>

#include <QString>

#include "core/drive_letters.h"

// The letters given to volumes, kept between runs in a small file of the program's own: one
// line a letter, "d: <last seen> <volume>", the volume's bytes percent-escaped where they
// could break the line.
namespace driveLetterFile {

// $XDG_STATE_HOME/Orvanta/Quillsong.drives, the state folder being ~/.local/state by default.
QString path();

// The records the file holds, read as a person may have left it after an editor: lines ended
// with LF, CR LF or CR alone, the last one with or without its end, a UTF-8 byte-order mark
// first, a letter in either case. A missing or unreadable file holds none; a line that cannot
// be read is passed over.
std::vector<RememberedLetter> read(const QString &file);

// Writes the records as a new file that replaces the old one only once it is whole; false
// when it could not be written.
bool write(const QString &file, const std::vector<RememberedLetter> &letters);

} // namespace driveLetterFile
