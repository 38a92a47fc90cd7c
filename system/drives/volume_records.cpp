/*
 * Reads a block device's label, UUID, file system type and version, and finds its sysfs folder for
 * its size and flags. read probes the superblock with libblkid first. It then replaces the label
 * and UUID with the names of udev's /dev/disk links that resolve to the same canonical device,
 * after decoding their "\xHH" escapes. blockFolder resolves the device name to its real folder
 * under sysfs, whose parent is the disk for a partition.
 */
#include "system/drives/volume_records.h"

#include <blkid/blkid.h>

#include <QDir>
#include <QFileInfo>

namespace {

// The name of the udev link in folder that leads to the device, decoded; empty when none does.
QString udevName(const QString &folder, const QString &device) {
    // Comparing canonical paths matches a link to the device whatever other links the device path
    // went through; a missing device gives an empty path.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir links(folder);
    // The links lead to device nodes, which QDir lists only when System is asked for.
    for (const QString &name : links.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(links.filePath(name)).canonicalFilePath() == target)
            return volumeRecords::decodeUdevName(name);
    }
    return {};
}

QString probeValue(blkid_probe probe, const char *name) {
    const char *value = nullptr;
    size_t length = 0;
    // A lookup failure or a null value gives an empty text.
    if (blkid_probe_lookup_value(probe, name, &value, &length) != 0 || !value)
        return {};
    return QString::fromUtf8(value);
}

VolumeRecord probe(const QString &device) {
    VolumeRecord record;
    // Fails when the device cannot be opened, and the record then stays empty.
    blkid_probe probe = blkid_new_probe_from_filename(QFile::encodeName(device).constData());
    if (!probe)
        return record;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID |
                                                 BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION);
    // Only a result of 0, one file system found, fills the record; none found, an ambiguous result
    // or an error leaves every field empty.
    if (blkid_do_safeprobe(probe) == 0) {
        record.label = probeValue(probe, "LABEL");
        record.uuid = probeValue(probe, "UUID");
        record.type = probeValue(probe, "TYPE");
        record.version = probeValue(probe, "VERSION");
    }
    blkid_free_probe(probe);
    return record;
}

} // namespace

namespace volumeRecords {

QString decodeUdevName(const QString &name) {
    QByteArray bytes;
    const QByteArray raw = name.toUtf8();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        bool ok = false;
        // Needs all four characters of "\xHH": "My\x20Disk" gives "My Disk", while "\xZZ" or a
        // cut-off "\x2" is copied as it stands.
        if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
            const int value = raw.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                bytes.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        bytes.append(raw[i]);
    }
    return QString::fromUtf8(bytes);
}

QString blockFolder(const QString &device) {
    // "/dev/sda1" gives "sda1", and its /sys/class/block link is resolved to the real folder,
    // inside its disk's.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return {};
    return QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
}

quint64 deviceSize(const QString &device) {
    const QString folder = blockFolder(device);
    QFile sectors(folder + QStringLiteral("/size"));
    if (folder.isEmpty() || !sectors.open(QIODevice::ReadOnly))
        return 0;
    // 2048 sectors give 1,048,576 bytes; unparsable text gives 0.
    return sectors.readAll().trimmed().toULongLong() * 512; // counted in 512-byte sectors
}

VolumeRecord read(const QString &device) {
    // An empty device name is never probed.
    if (device.isEmpty())
        return {};
    VolumeRecord record = probe(device);
    const QString label = udevName(QStringLiteral("/dev/disk/by-label"), device);
    const QString uuid = udevName(QStringLiteral("/dev/disk/by-uuid"), device);
    // The udev names replace the probe's values only when a link was found.
    if (!label.isEmpty())
        record.label = label;
    if (!uuid.isEmpty())
        record.uuid = uuid;
    return record;
}

} // namespace volumeRecords
