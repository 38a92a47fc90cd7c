#pragma once

#include <algorithm>
#include <vector>

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/drive_letters.h"

// The volumes of one moment, known by their identities, in the order they were mounted; a
// volume's place tells two of one identity apart, the same way each time.
inline std::vector<MountedVolume> mounted(const QStringList &identities) {
    std::vector<MountedVolume> volumes;
    for (qsizetype i = 0; i < identities.size(); ++i) {
        const QString place = QStringLiteral("/media/%1/%2").arg(identities[i]).arg(i);
        volumes.push_back({DriveEntry{{}, place, {}, QStringLiteral("vfat"), {}}, identities[i]});
    }
    return volumes;
}

// The letter each volume was given, in their order; "-" for none.
inline QString lettersOf(const std::vector<MountedVolume> &volumes, const Lettering &lettering) {
    QString letters;
    for (const MountedVolume &volume : volumes) {
        QChar letter = u'-';
        for (const DriveEntry &drive : lettering.drives) {
            if (drive.mountRoot == volume.drive.mountRoot)
                letter = drive.letter;
        }
        letters += letter;
    }
    return letters;
}

inline void expectOneLetterEach(const Lettering &lettering) {
    QSet<QChar> letters;
    for (const DriveEntry &drive : lettering.drives) {
        EXPECT_TRUE(drive.letter >= u'd' && drive.letter <= u'z') << char(drive.letter.unicode());
        EXPECT_FALSE(letters.contains(drive.letter))
            << "two volumes on " << char(drive.letter.unicode());
        letters.insert(drive.letter);
    }
    EXPECT_TRUE(std::is_sorted(
        lettering.drives.begin(), lettering.drives.end(),
        [](const DriveEntry &a, const DriveEntry &b) { return a.letter < b.letter; }));
}

inline RememberedLetter record(char16_t letter, const char *volume, qint64 lastSeen = 1) {
    return {QChar(letter), QString::fromUtf8(volume), lastSeen};
}
