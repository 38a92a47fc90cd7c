#include <functional>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/drive_letters.h"
#include "core/local_names.h"
#include "support/drive_lettering.h"
#include "support/temp_config.h"
#include "support/volume_images.h"
#include "system/drives/drive_letter_file.h"
#include "system/drives/drive_table.h"

TEST(DriveLetterFile, LivesInTheStateFolder) {
    const QString home = QDir::homePath();
    {
        TempState state;
        EXPECT_EQ(driveLetterFile::path(),
                  state.path() + QStringLiteral("/Orvanta/Quillsong.drives"));
    }
    for (const char *unusable : {"", "relative/state"}) {
        const QByteArray before = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", unusable);
        EXPECT_EQ(driveLetterFile::path(),
                  home + QStringLiteral("/.local/state/Orvanta/Quillsong.drives"));
        qputenv("XDG_STATE_HOME", before);
    }
}

TEST(DriveLetterFile, KeepsEveryVolumeAsItWasWrittenAndTheFileWhole) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Orvanta/Quillsong.drives"));
    const std::vector<RememberedLetter> letters = {
        record(u'd', "uuid 1A2B-3C4D", 1700000000),
        record(u'e', "label 8388608 My Stick 100% \r\nfull ä", 5),
        {QChar(u'z'), QStringLiteral("path /media/") + localNames::decode("CAF\xC9"), -1},
    };
    ASSERT_TRUE(driveLetterFile::write(file, letters));
    const auto read = driveLetterFile::read(file);
    ASSERT_EQ(read.size(), letters.size());
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(read[i].letter, letters[i].letter);
        EXPECT_EQ(read[i].volume, letters[i].volume);
        EXPECT_EQ(read[i].lastSeen, letters[i].lastSeen);
    }
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Orvanta"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Quillsong.drives")});

    // A file that cannot be put in place changes nothing, and stops nothing.
    QDir(dir.path()).mkpath(QStringLiteral("folder/Quillsong.drives"));
    const QString blocked = dir.filePath(QStringLiteral("folder/Quillsong.drives"));
    EXPECT_FALSE(driveLetterFile::write(blocked, letters));
    EXPECT_TRUE(driveLetterFile::read(blocked).empty());
    EXPECT_FALSE(driveLetterFile::write(file + QStringLiteral("/below a file"), letters));
    EXPECT_TRUE(driveLetterFile::read(dir.filePath(QStringLiteral("missing"))).empty());
}

// A well-formed file as a person may leave it after an editor, each edit alone and all at
// once: the present volumes, on the first and last lines among others, keep their letters, and
// the file written back once a new volume is given one holds every record in the program's own
// form. A CR escaped in a volume stays the volume's.
TEST(DriveLetterFile, ReadsTheFileAsAPersonEditedIt) {
    const QByteArray written = "d: 1700000000 uuid 1A2B-3C4D\n"
                               "e: 1700000001 label 5 X%0D\n"
                               "f: 1700000002 label 8011120640 MUSIC\n"
                               "g: 1700000003 device /dev/sdc1\n";
    using Edit = std::function<QByteArray(QByteArray)>;
    const auto endedBy = [](const char *end) -> Edit {
        return [end](QByteArray text) { return text.replace("\n", end); };
    };
    const Edit noLastEnd = [](QByteArray text) {
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        return text;
    };
    const Edit byteOrderMark = [](QByteArray text) { return "\xEF\xBB\xBF" + text; };
    const Edit upperCase = [](QByteArray text) {
        for (qsizetype at = 0; at < text.size(); at = text.indexOf('\n', at) + 1)
            text[at] = char(text[at] - 'a' + 'A');
        return text;
    };
    const struct {
        const char *what;
        std::vector<Edit> edits; // in this order
    } cases[] = {
        {"as written", {}},
        {"lines ended by CR LF", {endedBy("\r\n")}},
        {"lines ended by CR alone", {endedBy("\r")}},
        {"no end to the last line", {noLastEnd}},
        {"no end to the last line after CR LF", {endedBy("\r\n"), noLastEnd}},
        {"a UTF-8 byte-order mark", {byteOrderMark}},
        {"upper-case letters", {upperCase}},
        {"all of them", {upperCase, endedBy("\r"), noLastEnd, byteOrderMark}},
    };
    // The new volume is mounted first, so that it would take any letter a lost line set free.
    const auto volumes =
        mounted({"uuid 0F0F-1234", "device /dev/sdc1", "uuid 1A2B-3C4D", "label 8011120640 MUSIC"});
    const std::string rewritten = "d: 1800000000 uuid 1A2B-3C4D\n"
                                  "e: 1700000001 label 5 X%0D\n"
                                  "f: 1800000000 label 8011120640 MUSIC\n"
                                  "g: 1800000000 device /dev/sdc1\n"
                                  "h: 1800000000 uuid 0F0F-1234\n";

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Quillsong.drives"));
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        QByteArray contents = written;
        for (const Edit &edit : test.edits)
            contents = edit(contents);
        QFile stored(file);
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(contents);
        stored.close();

        const Lettering lettering =
            driveLetters::give(volumes, driveLetterFile::read(file), 1800000000);
        EXPECT_EQ(lettersOf(volumes, lettering).toStdString(), "hgdf");
        ASSERT_TRUE(driveLetterFile::write(file, lettering.remembered));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll().toStdString(), rewritten);
    }
}

// Whatever the file holds, every present volume gets a letter of its own.
TEST(DriveLetterFile, DamagedContentsStillGiveEachVolumeOneLetter) {
    QByteArray thirty;
    for (int i = 0; i < 30; ++i)
        thirty += QByteArray(1, char('d' + i % 23)) + ": 1 v" + QByteArray::number(i) + '\n';
    const struct {
        const char *what;
        QByteArray contents;
        size_t records;
    } cases[] = {
        {"empty", "", 0},
        {"no end to the last line", "d: 5 A\ne: 6 B\nf: 7 C", 3},
        {"cut inside the last line", "d: 5 A\ne: 6 B\nf: 7", 2},
        {"unknown lines",
         QByteArrayLiteral("Quillsong\n\nd: x A\ndd: 5 A\nd: 5\n[: 5 A\n\x00\xff\nf: 5 A\n"), 1},
        {"two volumes on one letter", "d: 1 A\nd: 2 B\n", 2},
        {"one volume on two letters", "d: 1 A\ne: 2 A\n", 2},
        {"thirty volumes", thirty, 30},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Quillsong.drives"));
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        QFile stored(file);
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(test.contents);
        stored.close();
        const auto remembered = driveLetterFile::read(file);
        EXPECT_EQ(remembered.size(), test.records);
        const auto volumes = mounted({"A", "B", "C", "v1", "v24", "new"});
        const Lettering lettering = driveLetters::give(volumes, remembered, 10);
        EXPECT_EQ(lettering.drives.size(), volumes.size());
        expectOneLetterEach(lettering);
    }
}

// Every damage of a few kinds to one file of three present and three absent volumes (a changed
// byte, a cut, a doubled line, each to the file with LF, CR LF and CR alone as line ends, and
// with CR LF after a byte-order mark and with upper-case letters): a present volume whose own
// line is still whole keeps its letter, every volume keeps the letter it is given in the runs
// after, and no letter goes to two volumes. A cut that ends at a line end leaves the last line
// whole without its end.
TEST(DriveLetterFile, NoDamageMovesAPresentVolumeWhoseLineIsWhole) {
    const struct {
        char letter;
        const char *volume;
        bool present;
    } records[] = {
        {'d', "uuid 5E6F-7A8B", false},           {'e', "uuid 1A2B-3C4D", true},
        {'f', "label 16008609792 BACKUP", false}, {'g', "label 8011120640 MUSIC", true},
        {'j', "path /media/ann/cam", false},      {'h', "device /dev/sdc1", true},
    };
    QStringList present;
    QString presentLetters;
    for (const auto &record : records) {
        if (record.present) {
            present.append(QString::fromUtf8(record.volume));
            presentLetters += QChar(record.letter);
        }
    }
    present.append(QStringLiteral("uuid 0F0F-1234")); // seen for the first time
    const auto volumes = mounted(present);
    const QByteArray byteOrderMark = "\xEF\xBB\xBF";

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Quillsong.drives"));
    // Written over in place: emptying the file each time frees its block, which costs
    // milliseconds on a disk that discards freed blocks.
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    QByteArrayList presentLines; // as the form at hand writes them
    // `unsure` is a present volume's letter that the damage gave to another present volume's
    // line: both lines then claim it and nothing tells which is right, so that volume alone
    // is not held to its letter.
    const auto check = [&](const QByteArray &contents, QChar unsure = {}) {
        stored.seek(0);
        stored.write(contents);
        stored.resize(contents.size());
        stored.flush();
        QByteArray lines = contents;
        if (lines.startsWith(byteOrderMark))
            lines.remove(0, byteOrderMark.size());
        const QByteArrayList whole = lines.replace("\r\n", "\n").replace('\r', '\n').split('\n');

        const Lettering lettering = driveLetters::give(volumes, driveLetterFile::read(file), 10);
        const QString letters = lettersOf(volumes, lettering);
        const Lettering again = driveLetters::give(volumes, lettering.remembered, 11);
        SCOPED_TRACE(contents.toStdString());
        for (qsizetype i = 0; i < presentLetters.size(); ++i) {
            if (presentLetters[i] == unsure || !whole.contains(presentLines[i]))
                continue;
            EXPECT_EQ(letters[i], presentLetters[i]) << "volume " << i;
        }
        EXPECT_EQ(lettersOf(volumes, again), letters);
        expectOneLetterEach(lettering);
    };

    // A line's first byte is tried as every letter, each a claim of its own; anywhere else one
    // letter stands for all, as any of them leaves the line unreadable or names another volume.
    const QByteArray everyLetter = QByteArrayLiteral("cdefghijklmnopqrstuvwxyzDG");
    const QByteArray others = QByteArrayLiteral("\n\r :0%");
    const struct {
        const char *end;
        bool edited; // a byte-order mark first, the letters in upper case
    } forms[] = {{"\n", false}, {"\r\n", false}, {"\r", false}, {"\r\n", true}};
    for (const auto &form : forms) {
        const QByteArray start = form.edited ? byteOrderMark : QByteArray();
        QByteArrayList text;
        QList<qsizetype> lineStarts;
        presentLines.clear();
        for (const auto &record : records) {
            const char letter = form.edited ? char(record.letter - 'a' + 'A') : record.letter;
            const QByteArray line = letter + QByteArray(": 1700000000 ") + record.volume;
            if (record.present)
                presentLines.append(line);
            lineStarts.append(start.size() + text.join().size());
            text.append(line + form.end);
        }
        const QByteArray original = start + text.join();
        check(original);
        for (qsizetype at = 0; at < original.size(); ++at) {
            const qsizetype line = lineStarts.indexOf(at);
            const bool letterOfPresent = line >= 0 && records[line].present;
            for (const char byte : (line >= 0 ? everyLetter : QByteArray("x")) + others) {
                if (byte == original[at])
                    continue;
                QByteArray changed = original;
                changed[at] = byte;
                const QChar claimed = QChar(byte).toLower();
                check(changed,
                      letterOfPresent && presentLetters.contains(claimed) ? claimed : QChar());
            }
            check(original.left(at));
        }
        for (qsizetype copied = 0; copied < text.size(); ++copied) {
            for (qsizetype to = 0; to <= text.size(); ++to) {
                QByteArrayList doubled = text;
                doubled.insert(to, text[copied]);
                check(start + doubled.join());
            }
        }
    }
}

// Real volumes in a private mount namespace: the player is given a letter, then a stick
// mounted at a path that sorts before the player's takes another and leaves the player's
// alone; the state file holds the player's letter for the runs to come.
TEST(DriveLetters, AVolumeMountedLaterLeavesThePlayersLetterAlone) {
    const QString playerUuid = QStringLiteral("0badcafe-0000-4000-8000-000000000001");
    if (!inMountNamespace()) {
        QTemporaryDir dir;
        for (const QString &why :
             {makeExt4Image(dir.filePath(QStringLiteral("player.img")), QStringLiteral("IPOD"),
                            playerUuid),
              makeExt4Image(dir.filePath(QStringLiteral("stick.img")), QStringLiteral("AAASTICK"),
                            QStringLiteral("0badcafe-0000-4000-8000-000000000002"))}) {
            if (!why.isEmpty())
                GTEST_SKIP() << "cannot make a test volume here: " << why.toStdString();
        }
        QDir(dir.path()).mkpath(QStringLiteral("media/IPOD"));
        QDir(dir.path()).mkpath(QStringLiteral("media/AAASTICK"));
        passInMountNamespace(dir.path(), QStringLiteral("mount -o loop player.img media/IPOD"));
        return;
    }

    const QString media = mountedFolder() + QStringLiteral("/media/");
    const auto letterAt = [](const QString &mountRoot) {
        for (const DriveEntry &drive : windowsPath::systemDriveTable(false)) {
            if (drive.mountRoot == mountRoot)
                return drive.letter;
        }
        return QChar(u'-');
    };
    const QChar player = letterAt(media + QStringLiteral("IPOD"));
    ASSERT_NE(player, u'-');

    ASSERT_EQ(runTool("mount", {QStringLiteral("-o"), QStringLiteral("loop"),
                                mountedFolder() + QStringLiteral("/stick.img"),
                                media + QStringLiteral("AAASTICK")}),
              QString());
    const QChar stick = letterAt(media + QStringLiteral("AAASTICK"));
    EXPECT_NE(stick, u'-');
    EXPECT_NE(stick, player);
    EXPECT_EQ(letterAt(media + QStringLiteral("IPOD")), player);

    bool remembered = false;
    for (const RememberedLetter &record : driveLetterFile::read(driveLetterFile::path())) {
        if (record.volume == QStringLiteral("uuid ") + playerUuid)
            remembered = record.letter == player;
    }
    EXPECT_TRUE(remembered);
}
