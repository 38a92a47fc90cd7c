#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/pinned_locale.h"
#include "system/files/windows_path.h"

// A temporary player tree (iPod_Control/Device, Notes) mapped to d: with the label "IPOD",
// and an empty temporary c:, for one test; the machine's own drives are never seen.
class PlayerDrive {
public:
    PlayerDrive() {
        QDir(m_player.path()).mkpath(QStringLiteral("iPod_Control/Device"));
        QDir(m_player.path()).mkpath(QStringLiteral("Notes"));
        windowsPath::setDriveTable(std::vector<DriveEntry>{
            {u'c', m_system.path(), {}, {}, {}},
            {u'd', m_player.path(), {}, {}, QStringLiteral("IPOD")},
        });
    }
    ~PlayerDrive() { windowsPath::setDriveTable(std::nullopt); }

    // A path inside the player tree, written with slashes.
    QString path(const QString &relative) const { return m_player.filePath(relative); }
    void writeFile(const QString &relative, const QByteArray &content) const {
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
    }
    QByteArray readFile(const QString &relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_system;
    QTemporaryDir m_player;
};
