#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <QString>
#include <QTemporaryDir>

// A small tmpfs of this test's own, mounted in a private mount namespace of the calling thread
// so that no other process sees it. Needs root (CAP_SYS_ADMIN); ok() says whether it stands.
class TinyVolume {
public:
    // With `inodes` above 0 the volume holds that many files and folders at most.
    explicit TinyVolume(int kibibytes, int inodes = 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
        if (inodes > 0)
            options += ",nr_inodes=" + QByteArray::number(inodes);
        m_mounted = ::mount("quillsong-test", path().toLocal8Bit().constData(), "tmpfs", 0,
                            options.constData()) == 0;
    }
    ~TinyVolume() {
        if (m_mounted)
            ::umount2(path().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool ok() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Makes the volume read-only, or writable again.
    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount(nullptr, path().toLocal8Bit().constData(), nullptr, flags, nullptr) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
