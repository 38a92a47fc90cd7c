#pragma once

#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/song_files.h"
#include "system/files/windows_path.h"

// A temporary player mapped to a drive letter for one test; the drive table goes back to
// this machine's when it ends.
class PlayerTree {
public:
    explicit PlayerTree(QChar letter = u'p') : m_letter(letter) {
        windowsPath::setDriveTable(std::vector<DriveEntry>{
            {u'c', QStringLiteral("/"), {}, {}, {}},
            {letter, m_dir.path(), {}, QStringLiteral("vfat"), QStringLiteral("IPOD")},
        });
    }
    ~PlayerTree() {
        windowsPath::setDriveTable(std::nullopt);
        // Qt cannot name these to remove them with the rest.
        for (const QByteArray &path : m_rawFiles)
            ::unlink(path.constData());
    }
    PlayerTree(const PlayerTree &) = delete;
    PlayerTree &operator=(const PlayerTree &) = delete;

    QString drive() const { return QString(m_letter) + u':'; }
    QString local(const QString &relative) const { return m_dir.path() + u'/' + relative; }
    // The path as the program writes it: "p:\iPod_Control\F00\a.mp3".
    QString windows(const QString &relative) const {
        return drive() + u'\\' + QString(relative).replace(u'/', u'\\');
    }

    void folder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(local(relative))); }
    void file(const QString &relative, const QByteArray &bytes) const {
        QDir().mkpath(QFileInfo(local(relative)).path());
        QFile out(local(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    // A file whose name is given as the file system's own bytes.
    void rawFile(const QByteArray &relative, const QByteArray &bytes) {
        const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + relative;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        ::close(fd);
        m_rawFiles.push_back(path);
    }

private:
    QTemporaryDir m_dir;
    QChar m_letter;
    std::vector<QByteArray> m_rawFiles;
};
