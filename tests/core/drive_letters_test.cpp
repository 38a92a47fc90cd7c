/*
 * Drives driveLetters::give through sequences of mounts and unmounts, handing each step's
 * remembered records on to the next step. Each step checks which letter every volume gets and
 * whether a new record is written. A volume keeps the letter remembered for it, even while it is
 * absent, and only when every letter from d to z is held does the volume absent longest give way.
 * Another test settles records that cannot all stand, and a last one checks the order in which
 * identityOf picks a volume's identity.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "core/drive_letters.h"
#include "support/drive_lettering.h"

namespace {

// "v1" to "v23"
QStringList numbered(const char *prefix, int count, int first = 1) {
    QStringList names;
    // Gives names from prefix+first to prefix+(first+count-1); for example numbered("v", 22, 2)
    // gives v2 to v23.
    for (int i = first; i < first + count; ++i)
        names.append(QString::fromLatin1(prefix) + QString::number(i));
    return names;
}

// Gives the letters from d up to last, inclusive; up to z that is 23 letters, one for each of
// numbered("v", 23).
QString lettersUpTo(char16_t last) {
    QString letters;
    for (char16_t letter = u'd'; letter <= last; ++letter)
        letters += QChar(letter);
    return letters;
}

} // namespace

// Mount orders and unmounts, one moment after another, each given the letters remembered from
// the moment before, as the program's runs and mount changes hand them on.
TEST(DriveLetters, AVolumeKeepsTheLetterItWasFirstGiven) {
    // One moment: the volumes mounted, in this order, and the letters expected for them in the
    // same order.
    struct Step {
        QStringList mounted;
        QString letters;
        bool written; // a new letter is remembered
    };
    struct Scenario {
        const char *what;
        std::vector<RememberedLetter> remembered;
        std::vector<Step> steps;
    };
    // There are exactly as many volumes as letters from d to z, so the first step of the
    // full-letters scenario holds every letter.
    const QStringList all = numbered("v", 23);
    const Scenario scenarios[] = {
        {"a stick mounted after the player, then both mounted again the other way round",
         {},
         {
             {{"IPOD"}, "d", true},
             {{"IPOD", "STICK"}, "de", true},
             {{"STICK", "IPOD"}, "ed", false},
             {{}, "", false},
             {{"boot", "home", "IPOD"}, "fgd", true},
         }},
        {"an absent volume's letter is held for it",
         {},
         {
             {{"A"}, "d", true},
             {{"B"}, "e", true},
             {{"C", "A"}, "fd", true},
             {{"B", "C"}, "ef", false},
         }},
        {"two volumes of one identity",
         {},
         {
             {{"X", "X"}, "de", true},
             {{"X", "X"}, "de", false},
             {{"X"}, "d", false},
         }},
        {"every letter held: the volume absent longest gives way",
         {},
         {
             {all, lettersUpTo(u'z'), true},
             {numbered("v", 22, 2), lettersUpTo(u'z').mid(1), false},
             {{"new"}, "d", true},
             {{"v1"}, "e", true},
             {{"v1", "new"}, "ed", false},
         }},
        {"thirty volumes at once",
         {},
         {
             {numbered("w", 30), lettersUpTo(u'z') + QStringLiteral("-------"), true},
             {numbered("w", 7, 24), QStringLiteral("defghij"), true},
         }},
        {"remembered records that cannot all stand",
         {record(u'd', "A"), record(u'd', "B"), record(u'f', "A"), record(u'c', "C"),
          record(u'{', "C"), record(u'D', "C")},
         {
             {{"B", "A", "C"}, "edf", true},
             {{"C", "B", "A"}, "fed", false},
         }},
    };

    // Each scenario starts from its own records; within a scenario, each step starts from the
    // records the step before produced.
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        std::vector<RememberedLetter> remembered = scenario.remembered;
        // ++now makes the first step 101 and each later step one more, so a volume unseen for
        // longer carries an older time; that order decides which absent volume gives way.
        qint64 now = 100;
        for (const Step &step : scenario.steps) {
            SCOPED_TRACE(step.mounted.join(u' ').toStdString());
            // In the thirty-volume scenario the seven volumes past z are expected as "-". Mounted
            // alone next, w24 to w30 take d to j, since those letters are held only by absent
            // volumes.
            const auto volumes = mounted(step.mounted);
            const Lettering lettering = driveLetters::give(volumes, remembered, ++now);
            EXPECT_EQ(lettersOf(volumes, lettering), step.letters);
            EXPECT_EQ(lettering.newLetter, step.written);
            expectOneLetterEach(lettering);
            // The records handed to the next step, as a later run or mount change would receive
            // them.
            remembered = lettering.remembered;
        }
    }
}

// Records that cannot all stand, as a damaged line leaves them: a present volume's record is
// taken before any absent one's, then the first in the file wins.
TEST(DriveLetters, ConflictingRecordsAreSettledForThePresentVolumes) {
    // Each case is a single call at moment 10 with no step before it, so only the order of the
    // records and which volumes are present decide the outcome.
    const struct {
        const char *what;
        std::vector<RememberedLetter> remembered;
        QStringList mounted;
        QString letters;
        QString rememberedLetters; // the letters held afterwards, in letter order
    } cases[] = {
        {"an absent volume's record first on a present one's letter",
         {record(u'd', "A"), record(u'd', "P")},
         {"P"},
         "d",
         "d"},
        {"an absent volume's record after it",
         {record(u'd', "P"), record(u'd', "A"), record(u'e', "B")},
         {"P"},
         "d",
         "de"},
        {"a present volume on two letters, an absent one's record on the first before it",
         {record(u'd', "A"), record(u'e', "B"), record(u'd', "P"), record(u'f', "P")},
         {"P"},
         "d",
         "de"},
        {"an absent volume on two letters, one of them a present volume's",
         {record(u'e', "A"), record(u'f', "A"), record(u'f', "P")},
         {"P"},
         "f",
         "ef"},
        {"two present volumes on one letter: the first in the file keeps it",
         {record(u'e', "Q"), record(u'e', "P"), record(u'd', "A")},
         {"P", "Q"},
         "fe",
         "def"},
        {"a present volume's record outside d to z stands for nothing",
         {record(u'd', "A"), record(u'c', "P"), record(u'd', "P")},
         {"P"},
         "d",
         "d"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        const auto volumes = mounted(test.mounted);
        const Lettering lettering = driveLetters::give(volumes, test.remembered, 10);
        EXPECT_EQ(lettersOf(volumes, lettering), test.letters);
        // The letters still held after the call; in the last case P's record on c stands for
        // nothing, and P takes d ahead of the absent A.
        QString held;
        for (const RememberedLetter &kept : lettering.remembered)
            held += kept.letter;
        EXPECT_EQ(held, test.rememberedLetters);
        expectOneLetterEach(lettering);
    }
}

// A uuid wins over everything else; a label alone gives "label", the size and the label; with
// neither, the device is used, and with no device the mount path is used.
TEST(DriveLetters, AVolumeIsKnownByUuidElseLabelAndSizeElseDeviceElsePlace) {
    const DriveEntry withDevice{{},
                                QStringLiteral("/media/ann/IPOD"),
                                QStringLiteral("/dev/sdb1"),
                                QStringLiteral("vfat"),
                                {}};
    const DriveEntry withoutDevice{{}, QStringLiteral("/media/ann/player"), {}, {}, {}};
    const struct {
        VolumeRecord record;
        DriveEntry drive;
        const char *identity;
    } cases[] = {
        {{QStringLiteral("IPOD"), QStringLiteral("1A2B-3C4D"), {}, {}},
         withDevice,
         "uuid 1A2B-3C4D"},
        {{QStringLiteral("IPOD"), {}, {}, {}}, withDevice, "label 4096 IPOD"},
        {{}, withDevice, "device /dev/sdb1"},
        {{}, withoutDevice, "path /media/ann/player"},
    };
    // The 4096 passed in is the number that appears in the label identity, between "label" and the
    // label text.
    for (const auto &test : cases)
        EXPECT_EQ(driveLetters::identityOf(test.record, 4096, test.drive),
                  QString::fromUtf8(test.identity));
}
