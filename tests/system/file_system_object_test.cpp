/*
 * Exercises FileSystemObject on drive d of a PlayerDrive, comparing the real files it makes or
 * removes with what the Windows paths ask for. Existence checks, folder and file creation and
 * deletion match existing names regardless of letter case, and each failure throws a VbError whose
 * number the test checks.
 */
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/vb_error.h"
#include "support/system/player_drive.h"
#include "system/files/file_system_object.h"

TEST(FileSystemObject, FoldersAndFilesOverWindowsPaths) {
    PlayerDrive player;
    FileSystemObject fso;
    EXPECT_TRUE(fso.FolderExists(QStringLiteral("d:\\NOTES\\")));
    EXPECT_FALSE(fso.FolderExists(QStringLiteral("q:\\Notes\\")));
    EXPECT_FALSE(fso.FileExists(QStringLiteral("d:\\Notes")));

    // CreateFolder makes only the last folder: with Missing absent, it throws and leaves nothing
    // behind.
    EXPECT_THROW(fso.CreateFolder(QStringLiteral("d:\\Missing\\Quillsong\\")), VbError);
    EXPECT_FALSE(QFileInfo::exists(player.path(QStringLiteral("Missing"))));
    fso.CreateFolder(QStringLiteral("d:\\notes\\Quillsong\\"));
    EXPECT_TRUE(QFileInfo(player.path(QStringLiteral("Notes/Quillsong"))).isDir());

    player.writeFile(QStringLiteral("Notes/flag"), "content");
    // Creating a text file over an existing one truncates it to zero bytes.
    fso.CreateTextFile(QStringLiteral("d:\\Notes\\flag"));
    EXPECT_TRUE(fso.FileExists(QStringLiteral("d:\\notes\\FLAG")));
    EXPECT_EQ(QFileInfo(player.path(QStringLiteral("Notes/flag"))).size(), 0);

    try {
        fso.DeleteFile(QStringLiteral("d:\\Notes\\none"));
        ADD_FAILURE() << "a missing file cannot be deleted";
    } catch (const VbError &error) {
        // The test expects 53 when the file to delete is missing, and 76 below when the folder
        // meant to hold a new file is missing.
        EXPECT_EQ(error.number(), 53);
    }
    try {
        fso.CreateTextFile(QStringLiteral("d:\\Gone\\flag"));
        ADD_FAILURE() << "a missing folder cannot hold a new file";
    } catch (const VbError &error) {
        EXPECT_EQ(error.number(), 76);
    }

    // Removing the owner's write permission makes both deleting and overwriting throw, although on
    // Linux an unlink needs only write access to the folder. Permission is given back so the last
    // deletion can succeed.
    QFile::setPermissions(player.path(QStringLiteral("Notes/flag")),
                          QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_THROW(fso.DeleteFile(QStringLiteral("d:\\Notes\\flag")), VbError);
    EXPECT_THROW(fso.CreateTextFile(QStringLiteral("d:\\Notes\\flag")), VbError);
    EXPECT_TRUE(fso.FileExists(QStringLiteral("d:\\Notes\\flag"))) << "a read-only file stays";
    QFile::setPermissions(player.path(QStringLiteral("Notes/flag")),
                          QFile::ReadOwner | QFile::WriteOwner);
    fso.DeleteFile(QStringLiteral("d:\\Notes\\flag"));
    EXPECT_FALSE(fso.FileExists(QStringLiteral("d:\\Notes\\flag")));
}
