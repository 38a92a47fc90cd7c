#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringView>

// The text of a path written as the program builds it ("c:\Notes\Quillsong\A - B"), apart from
// any file system: where it ends, its drive, its separators and its names.
namespace pathText {

// The part of a path the system's calls read: the system's own strings end at a NUL, so what
// follows one never reaches them.
QStringView beforeNul(const QString &path);

// A path's drive letter, when it begins with one ("d:"), and the rest after it; both views
// into the path, which ends at its first NUL.
struct DriveAndRest {
    std::optional<QChar> drive;
    QStringView rest;
    bool trailing = false; // the rest ends in a separator
};
DriveAndRest splitDrive(const QString &path);

// Backslashes separate, and so do slashes.
inline bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// "." or "..": checked by hand, as every name of every path of a listing comes here.
inline bool isDotName(QStringView name) {
    return (name.size() == 1 || name.size() == 2) && name.front() == u'.' && name.back() == u'.';
}

// Calls `visit` with each name of the rest in turn, separators dropped; false as soon as
// `visit` gives false.
template <typename Visit> bool forEachName(QStringView rest, Visit &&visit) {
    for (qsizetype i = 0; i < rest.size();) {
        if (isSeparator(rest[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        if (!visit(rest.mid(i, end - i)))
            return false;
        i = end;
    }
    return true;
}

// The names of the rest with "." dropped and each ".." taking back the name before it; ".."
// stops at the drive's root.
std::vector<QStringView> plainNames(QStringView rest);

} // namespace pathText
