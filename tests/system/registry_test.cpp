/*
 * Checks RegistryShell against the native file QSettings uses: RegRead, RegWrite and RegDelete on
 * the HKCU key built by key() work on the conf file that storeFile names under a TempConfig
 * folder. Reads and writes must match QSettings byte for byte, both for awkward texts and for
 * hand-written files. A write must change only its own line and replace the file rather than
 * rewrite it in place. Values other than the five the program uses must never be decoded, and a
 * file over sixteen mebibytes must be refused.
 */
#include <optional>

#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <gtest/gtest.h>

#include "core/vb_error.h"
#include "support/nested_lists.h"
#include "support/temp_config.h"
#include "system/registry.h"

namespace {

// A value whose every decoding is counted: a file holding it shows whether a reader decoded it.
struct DecodeProbe {
    // Stored as a QByteArray, so a QSettings file holds it as serialised variant data.
    QByteArray payload;
};
// Raised by operator>> only, and reset just before the reads being checked.
int probesDecoded = 0;

QDataStream &operator<<(QDataStream &stream, const DecodeProbe &probe) {
    return stream << probe.payload;
}
QDataStream &operator>>(QDataStream &stream, DecodeProbe &probe) {
    ++probesDecoded;
    return stream >> probe.payload;
}

} // namespace

// Registers the type with QVariant, so QSettings can store a DecodeProbe as a variant value.
Q_DECLARE_METATYPE(DecodeProbe)

namespace {

// The five values, as the program writes them and in the order QSettings keeps its names.
const QString writtenNames[] = {QStringLiteral("Startup"), QStringLiteral("iPodDB"),
                                QStringLiteral("iPodDevice"), QStringLiteral("iPodDrive"),
                                QStringLiteral("iQuillsong")};
// And as the program reads them.
const QString readNames[] = {QStringLiteral("iPodDrive"), QStringLiteral("iPodDB"),
                             QStringLiteral("iQuillsong"), QStringLiteral("iPodDevice"),
                             QStringLiteral("startup")};

// The full registry key for one value name.
QString key(const QString &name) {
    return QStringLiteral("HKCU\\Software\\Orvanta\\Quillsong\\") + name;
}

QString storeFile(const TempConfig &config) {
    return config.path() + QStringLiteral("/Orvanta/Quillsong.conf");
}

// Gives empty bytes when the file cannot be opened, so a missing file compares equal to an empty
// one.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, since a fresh TempConfig may not have them.
void writeBytes(const QString &path, const QByteArray &bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What the store gives; none when it fails.
std::optional<QString> storeRead(const QString &name) {
    try {
        return RegistryShell().RegRead(key(name)).toString();
    } catch (const VbError &) {
        return std::nullopt;
    }
}

// What QSettings gives, the first of its names that matches taken as the program took it.
std::optional<QString> settingsRead(const QString &path, const QString &name) {
    const QSettings settings(path, QSettings::NativeFormat);
    for (const QString &stored : settings.childKeys()) {
        if (stored.compare(name, Qt::CaseInsensitive) == 0)
            return settings.value(stored).toString();
    }
    return std::nullopt;
}

// Texts QSettings must escape or mark in its file: leading @, commas, quotes, comment characters,
// "=", non-ASCII text, the empty string, control characters, a NUL and escape-like sequences.
const QString oddTexts[] = {
    QStringLiteral("c:"),
    QStringLiteral("\\Notes\\Quillsong\\"),
    QStringLiteral("\\\\server\\share\\ends in a backslash\\"),
    QStringLiteral("@leading at"),
    QStringLiteral("@@two"),
    QStringLiteral("@Variant(not a variant)"),
    QStringLiteral("@ByteArray(x)"),
    QStringLiteral("a, b, c"),
    QStringLiteral("\"quoted\" 'single'"),
    QStringLiteral("semi;colon # hash"),
    QStringLiteral("a = b"),
    QStringLiteral("Motörhead, Sigur Rós – 夜 😀"),
    QString(),
    QStringLiteral("  spaces around  "),
    QStringLiteral("\ttab, line\nend\r and \x01 control 12"),
    QStringLiteral("[General]\nStartup=0"),
    QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("1"),
    QStringLiteral("%41 \\x41 \\\\"),
    QStringLiteral("0"),
};

} // namespace

TEST(Registry, ReadsWhatQSettingsWritesAndWritesWhatItReads) {
    for (const QString &text : oddTexts) {
        SCOPED_TRACE(text.toStdString());
        QByteArray written;
        {
            TempConfig config;
            {
                // The inner scope destroys settings, which flushes the file before RegRead looks
                // at it.
                QSettings settings(storeFile(config), QSettings::NativeFormat);
                for (const QString &name : writtenNames)
                    settings.setValue(name, text);
            }
            for (const QString &name : readNames)
                EXPECT_EQ(storeRead(name), text) << name.toStdString();
            written = fileBytes(storeFile(config));
        }
        TempConfig config;
        // A fresh config, so the bytes RegWrite produces can be compared with those QSettings
        // produced from the same texts.
        for (const QString &name : writtenNames)
            RegistryShell().RegWrite(key(name), text);
        EXPECT_EQ(fileBytes(storeFile(config)), written) << "the file QSettings writes";
        for (const QString &name : readNames)
            EXPECT_EQ(settingsRead(storeFile(config), name), text) << name.toStdString();
    }
}

TEST(Registry, ReadsAHandWrittenFileAsQSettingsReadsIt) {
    const char *files[] = {
        "; comment=x\n# hash\n[General]\niPodDrive = e: ; the player\niPodDB=\"a, b\" ; c\n",
        "\xef\xbb\xbf  iPodDrive=e:\r\n[Other]\r\niPodDB=o\r\n[ general ]\r\niPodDB=\\x41\\101\r\n",
        "iPodDB=first\n[General]\niPodDB=last\nSTARTUP=0\nstartup=1\nStartup=2\n",
        "iPod%44rive=pct\niPodD%U0042=wide\n  iQuillsong  =  spaced  \\  \niPodDevice=a\\\n  b\n",
        "[%General]\niPodDrive=group\n[General\niPodDB=unclosed\n",
        "iPodDrive=x, y\niPodDB=\"x\" y \niQuillsong=@@at\niPodDevice=@Rect(1 2 3 4)\n"
        "Startup=@Rect(1 2)\n",
        "iPodDrive=@ByteArray(\\xc3\\xa9t\xc3\xa9)\niPodDB=@String(a\\0b)\niQuillsong=@Invalid()\n"
        "iPodDevice=@Foo(x)\nStartup=\\x1234567\n",
        "iPodDrive=\"open\niPodDB=inside\n[Other]\n",
        "\x01\xff[[[=\n\x01garbage\niPodDB=\xff\xfe\niPodDrive\\x=slash\n",
    };
    // Because storeRead gives nullopt only on a throw, equality also means RegRead fails exactly
    // where QSettings finds no value.
    for (const char *bytes : files) {
        SCOPED_TRACE(bytes);
        TempConfig config;
        writeBytes(storeFile(config), bytes);
        for (const QString &name : readNames)
            EXPECT_EQ(storeRead(name), settingsRead(storeFile(config), name)) << name.toStdString();
    }
}

TEST(Registry, AWriteChangesThatValuesLineAndNoOther) {
    TempConfig config;
    const QByteArray before = "; kept as written\r\n"
                              "[General]\r\n"
                              "ipoddb = \\\\old\\\\ ; the old folder\r\n"
                              "Startup=1\r\n"
                              "zzz=@Variant(\\0\\0\\0\\x7f)\r\n"
                              "not a value\r\n"
                              "\r\n"
                              "[Window]\r\n"
                              "geometry=@Rect(1 2 3 4)\r\n"
                              "iPodDrive=not this one\r\n";
    writeBytes(storeFile(config), before);
    // A hard link keeps the old file's bytes reachable, so the end of the test can tell a replaced
    // file from one written in place.
    ASSERT_EQ(::link(QFile::encodeName(storeFile(config)).constData(),
                     QFile::encodeName(config.path() + QStringLiteral("/linked")).constData()),
              0);

    RegistryShell registry;
    registry.RegWrite(key(QStringLiteral("iPodDB")), QStringLiteral("\\new\\"));
    registry.RegWrite(key(QStringLiteral("iPodDrive")), QStringLiteral("d:"));
    registry.RegDelete(key(QStringLiteral("STARTUP")));
    // The ipoddb line keeps its spelling, the space before "=" and its comment, but loses the
    // spaces around the value. Startup is gone, removed by a name in another case. The new
    // iPodDrive goes after the group's last value, ending in a bare \n. The [Window] iPodDrive is
    // untouched.
    EXPECT_EQ(fileBytes(storeFile(config)), "; kept as written\r\n"
                                            "[General]\r\n"
                                            "ipoddb =\\\\new\\\\; the old folder\r\n"
                                            "zzz=@Variant(\\0\\0\\0\\x7f)\r\n"
                                            "iPodDrive=d:\n"
                                            "not a value\r\n"
                                            "\r\n"
                                            "[Window]\r\n"
                                            "geometry=@Rect(1 2 3 4)\r\n"
                                            "iPodDrive=not this one\r\n");
    // The file was replaced by a new one, never written over in place.
    EXPECT_EQ(fileBytes(config.path() + QStringLiteral("/linked")), before);
}

// A key the program does not read may hold anything: lists nested deep enough to overflow the
// stack where they are decoded, big pictures that swell memory where they are.
TEST(Registry, OtherKeysAreNeverDecodedWhateverTheyHold) {
    qRegisterMetaType<DecodeProbe>();
    TempConfig config;
    {
        QSettings settings(storeFile(config), QSettings::NativeFormat);
        for (const QString &name : writtenNames)
            settings.setValue(name, name + QStringLiteral(" value"));
        // Four one-mebibyte probes that would count if any read decoded them.
        for (int i = 0; i < 4; ++i)
            settings.setValue(QStringLiteral("picture%1").arg(i),
                              QVariant::fromValue(DecodeProbe{QByteArray(1 << 20, 'p')}));
    }
    QFile file(storeFile(config));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Lists nested fifty thousand deep, written straight into the file after QSettings has closed
    // it.
    file.write("zzz=" + nestedListsValue(50'000) + '\n');
    file.close();
    ASSERT_GT(file.size(), 850'000);
    // The counter is reset after QSettings has written the file, so only the reads and the write
    // below are counted.
    probesDecoded = 0;

    for (const QString &name : readNames) {
        // The program reads "startup" while the file holds "Startup", so the expected text uses
        // the written spelling.
        const QString written = name == u"startup" ? QStringLiteral("Startup") : name;
        EXPECT_EQ(storeRead(name), written + QStringLiteral(" value"));
    }
    const QByteArray before = fileBytes(storeFile(config));
    RegistryShell().RegWrite(key(QStringLiteral("iPodDB")), QStringLiteral("x"));
    EXPECT_EQ(storeRead(QStringLiteral("iPodDB")), u"x");
    EXPECT_EQ(probesDecoded, 0);
    // "iPodDB value" is twelve characters and "x" is one, so the file shrinks by exactly eleven
    // bytes.
    EXPECT_EQ(fileBytes(storeFile(config)).size(), before.size() - 11)
        << "only \"iPodDB value\" gave way to \"x\"";

    // A value the program reads that holds serialised data is no text, and still not decoded.
    TempConfig other;
    {
        QSettings settings(storeFile(other), QSettings::NativeFormat);
        settings.setValue(QStringLiteral("iPodDB"), QVariant::fromValue(DecodeProbe{"x"}));
    }
    // A value stored as variant data reads as an empty string, without throwing and without
    // decoding it.
    EXPECT_EQ(storeRead(QStringLiteral("iPodDB")), QString());
    EXPECT_EQ(probesDecoded, 0);
}

TEST(Registry, AFileBeyondSixteenMebibytesIsNeitherReadNorWritten) {
    TempConfig config;
    writeBytes(storeFile(config), "[General]\niPodDrive=e:\n");
    // Growing the file past sixteen mebibytes pads it with zero bytes while keeping the readable
    // start.
    ASSERT_TRUE(QFile::resize(storeFile(config), 16 * 1024 * 1024 + 1));
    EXPECT_EQ(storeRead(QStringLiteral("iPodDrive")), std::nullopt);
    EXPECT_THROW(RegistryShell().RegWrite(key(QStringLiteral("iPodDrive")), QStringLiteral("d:")),
                 VbError);
    // The refused write leaves the file's size and its first bytes exactly as they were.
    EXPECT_EQ(QFileInfo(storeFile(config)).size(), 16 * 1024 * 1024 + 1);
    EXPECT_TRUE(fileBytes(storeFile(config)).startsWith("[General]\niPodDrive=e:\n"));
}
