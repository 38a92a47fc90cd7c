/*
 * Tests the Windows-style file calls over a temporary PlayerTree: wildcard matching, listings
 * through FindFirstFile and FindNextFile, GetFileAttributes, FileLen, the _lopen family,
 * BinaryFile and windowsPath::resolve. Each test builds its entries in a PlayerTree and reaches
 * them through player.windows paths or p: paths, with player.local giving the local path to
 * compare against. The cases pin down case-insensitive lookup, how folders, links and pipes
 * answer, that each search reads its folder afresh, and that a FilePass in scope changes no
 * result.
 */
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/local_names.h"
#include "core/vb_error.h"
#include "support/system/player_tree.h"
#include "system/files/directory_search.h"
#include "system/files/file_access.h"
#include "system/files/file_pass.h"

namespace {

// Every name a search for the pattern gives, sorted.
QStringList listedNames(const QString &pattern) {
    // FindFirstFile already fills data with the first entry, hence the do-while; a failed search
    // gives an empty list. Sorting uses code-point order, so upper-case names come before
    // lower-case ones.
    QStringList found;
    WIN32_FIND_DATA data;
    FindHandle search = FindFirstFile(pattern, data);
    if (!search)
        return found;
    do
        found << data.cFileName;
    while (FindNextFile(*search, data));
    FindClose(search);
    found.sort();
    return found;
}

} // namespace

// Worked cases: "*" matches "." and ".." too; "*" may match nothing, so ".mp3" matches and "mp3"
// does not; "?" takes exactly one character; letter case folds beyond ASCII, as with Ä and ä; in
// "*a?" against "bab", "*" takes "b".
TEST(DirectorySearch, PatternsMatchWithoutRegardToLetterCase) {
    struct Case {
        const char16_t *pattern;
        const char16_t *name;
        bool matches;
    };
    const Case cases[] = {
        {u"*", u"anything", true},
        {u"*", u".", true},
        {u"*", u"..", true},
        {u"*.mp3", u"a.mp3", true},
        {u"*.mp3", u"A.MP3", true},
        {u"*.mp3", u".mp3", true},
        {u"*.mp3", u"x.mp3.mp3", true},
        {u"*.mp3", u"a.mp3.bak", false},
        {u"*.mp3", u"a.mp", false},
        {u"*.mp3", u"mp3", false},
        {u"*.mp3", u"Ünïcödé.Mp3", true},
        {u"?.mp3", u"ab.mp3", false},
        {u"*.\u00c4B", u"x.\u00e4b", true},
        {u"*.mp3", u"", false},
        {u"*a*", u"bab", true},
        {u"*a?", u"bab", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchesPattern(QStringView(c.pattern), QStringView(c.name)), c.matches)
            << QString::fromUtf16(c.pattern).toStdString() << " "
            << QString::fromUtf16(c.name).toStdString();
}

TEST(DirectorySearch, ListsEveryEntryAndReadsAttributes) {
    PlayerTree player;
    player.file(QStringLiteral("Music/a.mp3"), "x");
    player.file(QStringLiteral("Music/B.MP3"), "x");
    player.file(QStringLiteral("Music/c.txt"), "x");
    player.folder(QStringLiteral("Music/sub.mp3"));

    const auto names = [&](const QString &pattern) { return listedNames(player.windows(pattern)); };
    // Folders are listed and matched like files, so the folder sub.mp3 is among the *.mp3 results,
    // and a lower-case music/ still finds Music.
    EXPECT_EQ(names(QStringLiteral("music/*")),
              QStringList({".", "..", "B.MP3", "a.mp3", "c.txt", "sub.mp3"}));
    EXPECT_EQ(names(QStringLiteral("Music/*.mp3")), QStringList({"B.MP3", "a.mp3", "sub.mp3"}));
    EXPECT_TRUE(names(QStringLiteral("Music/*.wav")).isEmpty());
    EXPECT_TRUE(names(QStringLiteral("Missing/*")).isEmpty());
    WIN32_FIND_DATA data;
    EXPECT_EQ(FindFirstFile(QStringLiteral("q:\\*"), data), nullptr) << "a drive not in the table";

    // A folder answers with the directory bit alone, a file without it, and a missing entry with
    // INVALID_FILE_ATTRIBUTES.
    EXPECT_EQ(GetFileAttributes(player.windows(QStringLiteral("Music/sub.mp3"))),
              FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(player.windows(QStringLiteral("Music/a.mp3"))) &
                  FILE_ATTRIBUTE_DIRECTORY,
              0u);
    EXPECT_EQ(GetFileAttributes(player.windows(QStringLiteral("Music/gone"))),
              INVALID_FILE_ATTRIBUTES);
}

TEST(FileAccess, LengthsAndReadsOverPlayerPaths) {
    PlayerTree player;
    player.file(QStringLiteral("Music/a.mp3"), "0123456789");
    player.folder(QStringLiteral("Music/x.mp3"));
    // MUSIC/A.mp3 finds a.mp3, whose ten bytes give 10.
    EXPECT_EQ(FileLen(player.windows(QStringLiteral("MUSIC/A.mp3"))), 10);
    EXPECT_THROW(FileLen(player.windows(QStringLiteral("Music/x.mp3"))), VbError)
        << "a folder has no length";
    EXPECT_THROW(FileLen(player.windows(QStringLiteral("Music/gone.mp3"))), VbError);

    const HFILE file = _lopen(player.windows(QStringLiteral("Music/a.mp3")), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[4] = {'-', '-', '-', '-'};
    // Seeking to 8 in ten bytes leaves two to read, so a read of four returns 2 and fills only
    // "89", leaving the rest of the buffer as it was.
    EXPECT_EQ(_llseek(file, 8, FILE_BEGIN), 8);
    EXPECT_EQ(_lread(file, buffer, 4), 2u);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("89--"));
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lopen(player.windows(QStringLiteral("Music/gone.mp3")), OF_READ), HFILE_ERROR);
    // A read on HFILE_ERROR itself returns HFILE_ERROR as an unsigned count.
    EXPECT_EQ(_lread(HFILE_ERROR, buffer, 4), static_cast<std::uint32_t>(HFILE_ERROR));

    const BinaryFile binary(player.windows(QStringLiteral("Music/a.mp3")));
    // Positions count from 1: bytes 1 to 3 of "0123456789" are "012", and position 0 throws.
    EXPECT_EQ(binary.get(1, 3), QByteArray("012"));
    EXPECT_THROW(binary.get(0, 3), VbError);
    EXPECT_THROW(BinaryFile(player.windows(QStringLiteral("Music/x.mp3"))), VbError);
}

TEST(DirectorySearch, PathsFindTheirEntriesWhateverTheLetterCase) {
    PlayerTree player;
    player.file(QStringLiteral("Music/Song.mp3"), "x");
    // root is the tree's local folder, so each expected value is a full local path.
    const QString root = player.local(QString());
    const QString escaped = QStringLiteral("p:\\Music\\") + localNames::decode("caf\xe9");
    // Doubled separators collapse, ".." drops the component before it even when that one is
    // missing, and a missing last name still resolves when its folder exists; a missing folder or
    // an unmapped drive gives nullopt.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("p:\\Music\\\\song.mp3"), root + QStringLiteral("Music/Song.mp3")},
        {QStringLiteral("p:\\music\\SONG.MP3"), root + QStringLiteral("Music/Song.mp3")},
        {QStringLiteral("p:\\MUSIC\\"), root + QStringLiteral("Music")},
        {QStringLiteral("p:\\Music\\x\\..\\Song.mp3"), root + QStringLiteral("Music/Song.mp3")},
        {QStringLiteral("p:\\Music\\..\\x"), root + QStringLiteral("x")},
        {QStringLiteral("p:\\Missing\\x"), std::nullopt},
        {QStringLiteral("q:\\x"), std::nullopt},
        // A name kept as its bytes passes through.
        {escaped, root + QStringLiteral("Music/") + localNames::decode("caf\xe9")},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(windowsPath::resolve(path), expected) << path.toStdString();
}

// The first tree is gone when the block ends; the same p: path then reaches the second tree's
// five-byte file.
TEST(FileAccess, TheSamePathFollowsItsDriveToAnotherFolder) {
    const QString path = QStringLiteral("p:\\Music\\a.mp3");
    {
        PlayerTree first;
        first.file(QStringLiteral("Music/a.mp3"), "012");
        EXPECT_EQ(FileLen(path), 3);
    }
    PlayerTree second;
    second.file(QStringLiteral("Music/a.mp3"), "01234");
    EXPECT_EQ(FileLen(path), 5) << "the path was written for the drive's old folder";
    const HFILE file = _lopen(path, OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    _lclose(file);
}

TEST(DirectorySearch, TheEntryJustListedAnswersForItsAttributesAsALookAtItWould) {
    PlayerTree player;
    player.file(QStringLiteral("Music/a.mp3"), "x");
    player.folder(QStringLiteral("Music/sub"));
    player.folder(QStringLiteral("Music/dir.mp3"));
    const QByteArray music = QFile::encodeName(player.local(QStringLiteral("Music")));
    // A link answers for its target and a broken one as missing; the pipe answers as a normal
    // file.
    ASSERT_EQ(::symlink("a.mp3", (music + "/to_file").constData()), 0);
    ASSERT_EQ(::symlink("sub", (music + "/to_folder").constData()), 0);
    ASSERT_EQ(::symlink("gone", (music + "/broken").constData()), 0);
    ASSERT_EQ(::mkfifo((music + "/pipe.mp3").constData(), 0644), 0);

    const QString folder = player.windows(QStringLiteral("Music\\"));
    std::map<QString, std::uint32_t> listed;
    WIN32_FIND_DATA data;
    FindHandle search = FindFirstFile(folder + u'*', data);
    ASSERT_TRUE(search);
    QString previous;
    do {
        // Each entry is looked at just as it is listed, and the one before it after that, while
        // the search is still open; both looks must agree.
        listed[data.cFileName] = GetFileAttributes(folder + data.cFileName);
        if (!previous.isEmpty()) { // an entry given earlier is looked at
            EXPECT_EQ(GetFileAttributes(folder + previous), listed[previous]);
        }
        previous = data.cFileName;
    } while (FindNextFile(*search, data));
    FindClose(search);

    const std::map<QString, std::uint32_t> expected = {
        {".", FILE_ATTRIBUTE_DIRECTORY},         {"..", FILE_ATTRIBUTE_DIRECTORY},
        {"a.mp3", FILE_ATTRIBUTE_NORMAL},        {"sub", FILE_ATTRIBUTE_DIRECTORY},
        {"dir.mp3", FILE_ATTRIBUTE_DIRECTORY},   {"to_file", FILE_ATTRIBUTE_NORMAL},
        {"to_folder", FILE_ATTRIBUTE_DIRECTORY}, {"broken", INVALID_FILE_ATTRIBUTES},
        {"pipe.mp3", FILE_ATTRIBUTE_NORMAL},
    };
    EXPECT_EQ(listed, expected);
    for (const auto &[name, attributes] : expected)
        EXPECT_EQ(GetFileAttributes(folder + name), attributes)
            << "looked at: " << name.toStdString();
}

// Each path is read once with no FilePass, then again with one in scope, and both results must
// match; the paths take in mixed case, a missing file, a folder, a raw-byte name and cuts at NUL.
TEST(FileAccess, AFilePassGivesWhatWholePathsGive) {
    PlayerTree player;
    player.file(QStringLiteral("Music/F00/a.mp3"), "0123456789");
    player.file(QStringLiteral("Music/F00/Mixed.MP3"), "abcdef");
    player.file(QStringLiteral("Music/F01/b.mp3"), "zyx");
    player.folder(QStringLiteral("Music/F01/dir.mp3"));
    player.rawFile("Music/F01/caf\xe9.mp3", "raw bytes");

    const QString paths[] = {
        player.windows(QStringLiteral("Music/F00/a.mp3")),
        player.windows(QStringLiteral("Music/F00/mixed.mp3")), // found whatever its case
        player.windows(QStringLiteral("Music/F00/gone.mp3")),
        player.windows(QStringLiteral("Music/F01/b.mp3")),
        player.windows(QStringLiteral("Music/F01/dir.mp3")),
        player.windows(QStringLiteral("Music/F01/")) + localNames::decode("caf\xe9.mp3"),
        player.windows(QStringLiteral("MUSIC/f00/a.mp3")),
        player.windows(QStringLiteral("Music/F00/a.mp3")),
        // A path ends at its first NUL, the folder's path here.
        player.windows(QStringLiteral("Music/F00")) + QChar(u'\0') + QStringLiteral("\\a.mp3"),
        player.windows(QStringLiteral("Music/F01/b.mp3")) + QChar(u'\0') + QStringLiteral("\\x"),
    };
    // What a file's length and the tag pass's read of its tail give.
    const auto read = [](const QString &path) {
        // Stays -1 when FileLen throws, as for a missing file or a folder.
        std::int64_t length = -1;
        try {
            length = FileLen(path);
        } catch (const VbError &) {
        }
        char tail[4] = {'-', '-', '-', '-'};
        const HFILE file = _lopen(path, OF_READ);
        // For a.mp3: a seek to 2 gives 2, two reads of 2 give "23" and "45", so the tail is
        // "2345", and a seek to -1 gives -1.
        const std::int64_t at = _llseek(file, 2, FILE_BEGIN);
        const std::uint32_t first = _lread(file, tail, 2);
        const std::uint32_t second = _lread(file, tail + 2, 2);
        const std::int64_t negative = _llseek(file, -1, FILE_BEGIN);
        _lclose(file);
        return QStringList{QString::number(length),     QString::number(file == HFILE_ERROR),
                           QString::number(at),         QString::number(first),
                           QString::number(second),     QString::number(negative),
                           QString::fromLatin1(tail, 4)};
    };
    std::vector<QStringList> whole;
    for (const QString &path : paths)
        whole.push_back(read(path));
    EXPECT_EQ(whole[0], QStringList({"10", "0", "2", "2", "2", "-1", "2345"}));
    // Built after every whole-path result is gathered, so those first reads run without it.
    const FilePass pass;
    for (std::size_t i = 0; i < std::size(paths); ++i)
        EXPECT_EQ(read(paths[i]), whole[i]) << paths[i].toStdString();
}

TEST(DirectorySearch, EachSearchReadsItsFolderAsItStandsWhenItStarts) {
    PlayerTree player;
    player.file(QStringLiteral("Music/a.mp3"), "x");
    const auto names = [&](const QString &pattern) { return listedNames(player.windows(pattern)); };
    EXPECT_EQ(names(QStringLiteral("Music\\*")), QStringList({".", "..", "a.mp3"}));
    // b.mp3 is added after the first search, and the second search still lists it.
    player.file(QStringLiteral("Music/b.mp3"), "x");
    EXPECT_EQ(names(QStringLiteral("Music\\*.mp3")), QStringList({"a.mp3", "b.mp3"}))
        << "however soon it follows a search of the same folder";
}
