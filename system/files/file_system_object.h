#pragma once

#include <memory>

#include <QString>

// The scripting run time's file-system object, over the Windows-path layer. The queries answer
// false for what cannot be reached; the changes throw a VbError when they fail.
class FileSystemObject {
public:
    bool FolderExists(const QString &FolderSpec) const;
    bool FileExists(const QString &FileSpec) const;
    // Makes the one folder named; its parent must exist already.
    void CreateFolder(const QString &FolderSpec);
    // Creates the file empty as 8-bit text, replacing a file of that name.
    void CreateTextFile(const QString &FileName);
    // Force false: a read-only file (no write permission for anyone) is not deleted.
    void DeleteFile(const QString &FileSpec);
};

// The window's one reference to the object: created by whichever use comes first, let go by
// release(), created again by the next use.
class FsoReference {
public:
    FileSystemObject *operator->();
    void release() { m_object.reset(); }
    bool held() const { return m_object != nullptr; }

private:
    std::unique_ptr<FileSystemObject> m_object;
};
