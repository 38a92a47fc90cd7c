#include "core/drive_letters.h"

#include <algorithm>
#include <map>
#include <optional>

#include <QHash>
#include <QSet>

namespace {

constexpr char16_t firstLetter = u'd';
constexpr char16_t lastLetter = u'z';

using Held = std::map<char16_t, RememberedLetter>;

// The remembered letters with each letter and each volume once, so that a damaged record can
// never give one letter to two volumes. The records of present volumes are taken first, so
// that a damaged line of an absent volume cannot move a present one, a move the file written
// after would keep; among those, and then among the rest, the first record wins.
Held heldLetters(const std::vector<RememberedLetter> &remembered, const QStringList &present) {
    std::vector<RememberedLetter> ordered = remembered;
    std::stable_partition(ordered.begin(), ordered.end(), [&](const RememberedLetter &record) {
        return present.contains(record.volume);
    });
    Held held;
    QSet<QString> volumes;
    for (const RememberedLetter &record : ordered) {
        const char16_t letter = record.letter.unicode();
        if (letter < firstLetter || letter > lastLetter || held.contains(letter) ||
            volumes.contains(record.volume))
            continue;
        held[letter] = record;
        volumes.insert(record.volume);
    }
    return held;
}

// Each volume's key: its identity, told apart by its place where two volumes share one (a
// copied image, two sticks of one make without a UUID).
QStringList keysOf(const std::vector<MountedVolume> &volumes) {
    QStringList keys;
    QSet<QString> taken;
    for (const MountedVolume &volume : volumes) {
        const QString &place =
            volume.drive.device.isEmpty() ? volume.drive.mountRoot : volume.drive.device;
        QString key = volume.identity;
        while (taken.contains(key))
            key += u' ' + place;
        taken.insert(key);
        keys.append(key);
    }
    return keys;
}

// The lowest letter no remembered volume holds; when every letter is held, the one whose
// volume has been absent longest, its record let go.
std::optional<char16_t> freeLetter(Held &held, const QStringList &present) {
    for (char16_t letter = firstLetter; letter <= lastLetter; ++letter) {
        if (!held.contains(letter))
            return letter;
    }
    std::optional<char16_t> oldest;
    for (const auto &[letter, record] : held) {
        if (!present.contains(record.volume) &&
            (!oldest || record.lastSeen < held[*oldest].lastSeen))
            oldest = letter;
    }
    if (oldest)
        held.erase(*oldest);
    return oldest;
}

} // namespace

namespace driveLetters {

QString identityOf(const VolumeRecord &record, quint64 size, const DriveEntry &drive) {
    if (!record.uuid.isEmpty())
        return QStringLiteral("uuid ") + record.uuid;
    if (!record.label.isEmpty())
        return QStringLiteral("label %1 %2").arg(size).arg(record.label);
    if (!drive.device.isEmpty())
        return QStringLiteral("device ") + drive.device;
    return QStringLiteral("path ") + drive.mountRoot;
}

Lettering give(const std::vector<MountedVolume> &volumes,
               const std::vector<RememberedLetter> &remembered, qint64 now) {
    const QStringList keys = keysOf(volumes);
    Held held = heldLetters(remembered, keys);
    QHash<QString, char16_t> letterOf;
    for (const auto &[letter, record] : held)
        letterOf.insert(record.volume, letter);

    Lettering lettering;
    // Known volumes first, so that a new one can tell which letters are held by present ones.
    std::vector<std::optional<char16_t>> letters(volumes.size());
    for (size_t i = 0; i < volumes.size(); ++i) {
        if (const auto known = letterOf.constFind(keys[i]); known != letterOf.cend()) {
            letters[i] = *known;
            held[*known].lastSeen = now;
        }
    }
    for (size_t i = 0; i < volumes.size(); ++i) {
        if (letters[i])
            continue;
        letters[i] = freeLetter(held, keys);
        if (letters[i]) {
            held[*letters[i]] = RememberedLetter{QChar(*letters[i]), keys[i], now};
            lettering.newLetter = true;
        }
    }

    for (size_t i = 0; i < volumes.size(); ++i) {
        if (!letters[i])
            continue;
        lettering.drives.push_back(volumes[i].drive);
        lettering.drives.back().letter = QChar(*letters[i]);
    }
    std::sort(lettering.drives.begin(), lettering.drives.end(),
              [](const DriveEntry &a, const DriveEntry &b) { return a.letter < b.letter; });
    for (const auto &[letter, record] : held)
        lettering.remembered.push_back(record);
    return lettering;
}

} // namespace driveLetters
