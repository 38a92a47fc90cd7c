#pragma once

#include <optional>

#include <sys/types.h>

#include <QByteArray>
#include <QString>

// While a FilePass lives on a thread (one pass over many files that never lets the event loop
// run), the file layer keeps the folder of the last file reached there open, and reaches the
// next file of the same folder relative to it: a tag pass visits the files of one folder one
// after another, and a name looked up in an open folder costs one step, where a whole path
// costs a drive lookup, its conversion into the system's form and a step for each folder.
// Outside a pass, every call takes the whole path.
//
// The pass in force is kept in a thread_local: the one made last on the calling thread and not
// yet ended (an inner pass serves until it ends, then the outer one again). While there is one:
// - FileLen, _lopen and BinaryFile find a file through the folder opened for it, the same file
//   its whole path names unless that folder's path came to name another folder during the pass
//   (the folder is reached from the drive's root as every path is, and a file there that is a
//   link takes the whole walk);
// - _llseek on the file _lopen gave last keeps the place, and the _lread that follows reads
//   from there, until _lclose.
class FilePass {
public:
    FilePass();
    ~FilePass();
    FilePass(const FilePass &) = delete;
    FilePass &operator=(const FilePass &) = delete;

    // Where a system call relative to a folder finds a file, the path written as the program
    // writes it (up to its first NUL, as every path): the open folder and the file's name as
    // the system calls take it, which a call must not follow when it is a link. Nothing outside
    // a pass, or when the folder cannot be opened.
    struct Place {
        int folder;
        const char *name; // valid until the next call on this thread
    };
    static std::optional<Place> placeOf(const QString &path);

    // The files the pass opens are ones whose length it has found, which can all be positioned:
    // a seek on the file opened last is kept and made by the read that follows, one positioned
    // read in place of a seek and a read. One system call fewer a file saves about a tenth of
    // a warm listing.
    static void opened(int fd);
    static void closed(int fd);
    // True when the seek is kept; a seek to a negative place is left to the system.
    static bool keepSeek(int fd, off_t position);
    // The kept position for a read of `fd`, which the read moves on; nullptr when none.
    static off_t *keptPosition(int fd);

private:
    std::optional<Place> place(const QString &path);
    std::optional<Place> findPlace(const QString &path);

    FilePass *m_outer;
    QString m_folder; // the open folder as written, ending in "\"
    int m_fd = -1;
    QByteArray m_name;
    QString m_path; // the path asked for last, and where it was found
    std::optional<Place> m_place;
    int m_file = -1;
    std::optional<off_t> m_position;
};
