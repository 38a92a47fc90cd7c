#pragma once

#include <cerrno>

#include <QByteArray>
#include <QString>

#include "core/local_names.h"
#include "core/vb_error.h"
#include "system/files/windows_path.h"

// Whether a path of this machine, in its local form, names a folder (through links).
bool isLocalFolder(const QByteArray &local);

// Runs `call` with the local form of a player path, as the system calls take it, and gives its
// result, which reads false on failure with errno set. The path is tried as it stands first,
// and only when nothing is found there is it resolved name by name without regard to letter
// case: most paths name their entries exactly, and this spares them a look of their own
// before the real call.
template <typename Call>
auto onLocalPath(const QString &path, Call &&call) -> decltype(call(QByteArray())) {
    // The calls given here make system calls only, never coming back for another path while
    // the bytes are in use.
    const QByteArray *exact = windowsPath::exactLocalPath(path);
    if (exact) {
        auto result = call(*exact);
        if (result || (errno != ENOENT && errno != ENOTDIR))
            return result;
    }
    const auto resolved = windowsPath::resolve(path);
    if (!resolved)
        return {}; // errno says why
    if (exact && *resolved == windowsPath::exactPath(path)) {
        errno = ENOENT;
        return {};
    }
    return call(localNames::encode(*resolved));
}

// The local form of a player path resolved name by name, for a call that may create what it
// names; a VbError "Path not found" when the path names no drive.
inline QByteArray resolvedLocalPath(const QString &path) {
    const auto resolved = windowsPath::resolve(path);
    if (!resolved)
        throw VbError(ErrorNumber::PathNotFound);
    return localNames::encode(*resolved);
}
