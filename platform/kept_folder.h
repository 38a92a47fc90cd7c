#pragma once

#include <QByteArray>

// While a KeptFolder lives on a thread, the file layer keeps the folder of the last file it
// reached there open and reaches the next file of the same folder relative to it. A tag pass
// visits the files of one folder one after another, and a name looked up in an open folder
// costs the system one step where a whole path costs one for each of its folders. Outside one,
// every call takes the whole path.
class KeptFolder {
public:
    KeptFolder();
    ~KeptFolder();
    KeptFolder(const KeptFolder &) = delete;
    KeptFolder &operator=(const KeptFolder &) = delete;

    // Where a system call relative to a folder finds `local`, a path as the system calls take
    // it: the kept folder and the last name of the path, or AT_FDCWD and the whole path. The
    // name points into `local`.
    struct Place {
        int folder;
        const char *name;
    };
    static Place placeOf(const QByteArray &local);

private:
    Place place(const QByteArray &local);

    KeptFolder *m_outer;
    QByteArray m_path; // the kept folder, ending in "/"
    int m_fd = -1;
};
