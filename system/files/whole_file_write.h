#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of the file a path names ("c:\Notes\Quillsong\A - B"),
// creating it or replacing what it held, and returns only once the bytes are on the disk.
//
// Where it can, a new file beside the old one is written whole, flushed, given the old file's
// group and permissions where the file system keeps them and renamed over it, and the folder
// is flushed. Where that cannot be made or would change what the file is, the file is written in
// place: the folder takes no new file (no space, no inode, no permission), the name is a symbolic
// link (written through, the file it names created when missing), or the file has a second hard
// link, another owner, a group the new file cannot be given, or an access list. In place, the old
// bytes are kept in memory and written back if any step fails. Every folder and link on the way
// is followed only below the drive's root (windowsPath): a name that is a link leading above it
// is replaced by the new file, never written through.
//
// A failure is a VbError by the system's error; the old file then holds what it held and
// nothing is left behind. A read-only file (no write permission for anyone) is not written, and
// what is not a plain file (a folder, a device, a pipe) is neither read nor written. A name
// that cannot be looked at fails the write before anything is written. A temporary file of this
// routine's own naming left in the folder by a run that was killed is removed once it is a
// minute old.
//
// The first call makes the process ignore SIGXFSZ, for good: a write past the file-size limit
// then fails as any other does, where the signal would end the program.
enum class WholeFileWrite {
    Flushed, // the file holds the bytes, and the bytes and the file's name are on the disk
    // The new file is in place and its bytes are on the disk, but its folder could not be
    // flushed after the rename: a volume pulled out at once may come back with the old file.
    // Once the rename is done nothing more is written, so this is no failure.
    FolderNotFlushed,
};
WholeFileWrite writeWholeFile(const QString &path, const QByteArray &bytes);
