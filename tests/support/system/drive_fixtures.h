/*
 * Test doubles for the drive layer. GivenDrives installs a drive table in windowsPath for as long
 * as it lives. RecordingVolumeQuery registers itself with setVolumeQuery when constructed, answers
 * each query from its public Answers, and logs each call in calls. Each destructor resets the
 * global setting to empty (nullopt or nullptr) rather than restoring the earlier value, so only
 * one of each should be alive at a time.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include <QByteArray>
#include <QList>

#include "system/drives/volume_query.h"
#include "system/files/windows_path.h"

// Gives the path layer a drive table of the test's own for as long as it lives.
class GivenDrives {
public:
    explicit GivenDrives(std::vector<DriveEntry> table) { windowsPath::setDriveTable(table); }
    ~GivenDrives() { windowsPath::setDriveTable(std::nullopt); }
};

// Answers the drive information control's queries with set values and remembers every call
// ("type c:/", "space c:\", "volume c:\", "label c:\ NEW"); a failing query writes nothing.
class RecordingVolumeQuery : public VolumeQuery {
public:
    struct Answers {
        // Fixed is the default answer to driveType.
        unsigned type = Fixed;
        bool spaceOk = true;
        quint64 available = 0;
        quint64 total = 0;
        quint64 free = 0;
        bool volumeOk = true;
        QByteArray label;
        quint32 serial = 0;
        QByteArray fileSystem;
        bool labelOk = true;
    };

    RecordingVolumeQuery() { setVolumeQuery(this); }
    ~RecordingVolumeQuery() override { setVolumeQuery(nullptr); }

    unsigned driveType(const QByteArray &rootPath) override {
        calls.append("type " + rootPath);
        return answers.type;
    }
    bool diskFreeSpace(const QByteArray &directory, quint64 &available, quint64 &total,
                       quint64 &free) override {
        calls.append("space " + directory);
        if (!answers.spaceOk)
            return false;
        available = answers.available;
        total = answers.total;
        free = answers.free;
        return true;
    }
    bool volumeInformation(const QByteArray &rootPath, QByteArray &volumeNameBuffer,
                           quint32 &serial, quint32 &, quint32 &,
                           QByteArray &fileSystemNameBuffer) override {
        calls.append("volume " + rootPath);
        // These checks are recorded before volumeOk is tested, so a failing query still shows
        // which buffer sizes the caller passed and whether it zeroed them.
        bufferSizes = {volumeNameBuffer.size(), fileSystemNameBuffer.size()};
        buffersAllNul = volumeNameBuffer.count('\0') == volumeNameBuffer.size() &&
                        fileSystemNameBuffer.count('\0') == fileSystemNameBuffer.size();
        if (!answers.volumeOk)
            return false;
        // Copies at most the buffer size minus one, so the last byte keeps the caller's value. For
        // example, a 13-byte label in an 11-byte buffer copies 10 bytes. Bytes past the copy are
        // left as they were, so any terminator comes from the caller's zeroed buffer.
        std::memcpy(volumeNameBuffer.data(), answers.label.constData(),
                    size_t(std::min(answers.label.size(), volumeNameBuffer.size() - 1)));
        std::memcpy(fileSystemNameBuffer.data(), answers.fileSystem.constData(),
                    size_t(std::min(answers.fileSystem.size(), fileSystemNameBuffer.size() - 1)));
        // Only the serial is set; the two unnamed quint32 outputs are left as the caller passed
        // them.
        serial = answers.serial;
        return true;
    }
    bool setVolumeLabel(const QByteArray &rootPath, const QByteArray &volumeName) override {
        calls.append("label " + rootPath + ' ' + volumeName);
        return answers.labelOk;
    }

    // Public, so a test sets these answers before running the code under test.
    Answers answers;
    QList<QByteArray> calls;
    std::vector<qsizetype> bufferSizes;
    bool buffersAllNul = false;
};
