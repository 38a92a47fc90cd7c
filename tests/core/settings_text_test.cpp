/*
 * Checks settingsText on the bytes of a QSettings-style INI file. setValue and removeValue produce
 * edits, editedPieces applies them, and readValue reads a value back. A write touches only the one
 * value's line, or adds a line where it belongs, and a removal takes every line read for the name.
 * Serialised @-values count as stored but are never text.
 */
#include <QByteArray>
#include <gtest/gtest.h>

#include "core/settings_text.h"

namespace {

// Joins the pieces editedPieces yields for the file and its edits, giving the file as it would be
// written.
QByteArray edited(QByteArrayView file, const QList<settingsText::Edit> &edits) {
    QByteArray text;
    for (const QByteArrayView piece : settingsText::editedPieces(file, edits))
        text += piece;
    return text;
}

} // namespace

// Every byte outside the one value's line stays as it was, whatever the file holds around it.
TEST(SettingsText, AWriteChangesOrAddsThatValuesLineAlone) {
    const struct {
        const char *name;
        const char *file;
        const char *setName;
        const char *value;
        const char *expected;
    } cases[] = {
        {"a stored value: its name as it stands, the rest of the file kept",
         "; notes\n[General]\nStartup=1\n  St%61rtup = 0 ; off\nzzz=@Variant(\\0\\0\\0\\x7f)\n\n"
         "[Other]\nx=1\n",
         "startup", "1",
         "; notes\n[General]\nStartup=1\n  St%61rtup =1; off\nzzz=@Variant(\\0\\0\\0\\x7f)\n\n"
         "[Other]\nx=1\n"},
        {"a value over several lines, continued or quoted, becomes one",
         "[General]\niPodDB=a\\\n  b\niPodDevice=\"x\ny\"\r\nz=1\n", "iPodDB", "\\", //
         "[General]\niPodDB=\\\\\niPodDevice=\"x\ny\"\r\nz=1\n"},
        {"of several lines of one name, the last, which is read",
         "iPodDB=1\n[Other]\niPodDB=o\n[general]\niPodDB=2\n", "ipoddb", "3",
         "iPodDB=1\n[Other]\niPodDB=o\n[general]\niPodDB=3\n"},
        {"of names that differ in case, the first in order, which is read",
         "startup=1\nStartup=0\n", "STARTUP", "x", "startup=1\nStartup=x\n"},
        {"a new name after the last top-level value", "[General]\na=1\n; end\n\n[Other]\nb=2\n",
         "iPodDrive", "c:", "[General]\na=1\niPodDrive=c:\n; end\n\n[Other]\nb=2\n"},
        {"after a comment that ends the line", "[General]\na=1 ;c\r\n[Other]\r\nb=2", "iPodDrive",
         "c:", "[General]\na=1 ;c\r\niPodDrive=c:\n[Other]\r\nb=2"},
        {"below [General] when it holds none", "[Other]\nb=2\n[ general ]\n", "Startup", "1",
         "[Other]\nb=2\n[ general ]\nStartup=1\n"},
        {"a [General] section first when the file has none",
         "\xef\xbb\xbf[Other]\nb=2\n[%General]\nStartup=0\n", "Startup", "1",
         "\xef\xbb\xbf[General]\nStartup=1\n\n[Other]\nb=2\n[%General]\nStartup=0\n"},
        {"no file yet", "", "iPodDrive", "c:", "[General]\niPodDrive=c:\n"},
        {"a file of no sections, no line end at its end", "# note\na=1", "iPodDrive",
         "c:", "# note\na=1\niPodDrive=c:\n"},
        {"the first line when the last is left open", "[General]\na=\"open\nb=2\n", "iPodDB", "x",
         "iPodDB=x\n[General]\na=\"open\nb=2\n"},
        {"the first line when the last goes on past the end", "a=1\nb=2\\", "iPodDB", "x",
         "iPodDB=x\na=1\nb=2\\"},
    };
    // Names match without regard to case and through percent escapes such as "St%61rtup". The top
    // level and sections named General in any case or spacing count, while [Other] and [%General]
    // do not. A changed line keeps its indentation and spelling, and a continued value becomes one
    // escaped line. A new name goes after the last top-level value, below an empty General
    // section, or in a new first [General] section after any byte-order mark; a file whose last
    // value is left open takes the new line first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file(c.file);
        const QString name = QString::fromUtf8(c.setName);
        const QString value = QString::fromUtf8(c.value);
        // Each case makes a single edit, then reads the written file back to check that the value
        // is stored as the same text.
        const QByteArray written = edited(file, {settingsText::setValue(file, name, value)});
        EXPECT_EQ(written, QByteArray(c.expected));
        const settingsText::StoredValue back = settingsText::readValue(written, name);
        EXPECT_TRUE(back.stored);
        EXPECT_EQ(back.text, value);
    }
}

TEST(SettingsText, ARemovalTakesEveryLineOfTheNameThatIsRead) {
    const struct {
        const char *file;
        const char *name;
        const char *expected;
    } cases[] = {
        {"a=1\n  iPodDB = x ; c\nb=2\n", "ipoddb", "a=1\nb=2\n"},
        {"iPodDB=1\n[Other]\niPodDB=o\n[General]\niPodDB=2", "iPodDB",
         "[Other]\niPodDB=o\n[General]\n"},
        {"Startup=1\nstartup=0\n", "STARTUP", "startup=0\n"},
        // The mark goes with a first value whose name takes it in, so the next name stays.
        {"\xef\xbb\xbfiPodDB=1\n  a=2\n", "iPodDB", "  a=2\n"},
        {"[Other]\niPodDB=1\n", "iPodDB", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray file(c.file);
        const QString name = QString::fromUtf8(c.name);
        // Every General line of the name goes and [Other]'s stays; with both "Startup" and
        // "startup" present, only the "Startup" line is removed. A name found only in [Other]
        // gives no edits.
        const QList<settingsText::Edit> edits = settingsText::removeValue(file, name);
        if (!c.expected) {
            EXPECT_TRUE(edits.isEmpty());
            continue;
        }
        const QByteArray left = edited(file, edits);
        EXPECT_EQ(left, QByteArray(c.expected));
        // Removing one name leaves the value of "a" reading the same as before; "-" stands for
        // absent.
        EXPECT_EQ(
            settingsText::readValue(left, QStringLiteral("a")).text.value_or(QStringLiteral("-")),
            settingsText::readValue(file, QStringLiteral("a")).text.value_or(QStringLiteral("-")));
    }
}

// Serialised data is what made the start crash or swell; it is never text and never decoded.
TEST(SettingsText, SerialisedDataIsNoText) {
    // Both the @Variant and the @DateTime forms, with or without a line end, are stored values
    // without text.
    const char *files[] = {
        "iPodDB=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\t\\0\\0\\0\\x1)",
        "iPodDB=@DateTime(\\0\\0\\0\\x10\\0)",
        "iPodDB=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\n)\n",
    };
    for (const char *file : files) {
        const settingsText::StoredValue value =
            settingsText::readValue(QByteArray(file), QStringLiteral("iPodDB"));
        EXPECT_TRUE(value.stored) << file;
        EXPECT_FALSE(value.text.has_value()) << file;
    }
}
