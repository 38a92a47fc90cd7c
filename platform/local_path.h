#pragma once

#include <cerrno>

#include <QString>

#include "platform/windows_path.h"

// Runs `call` with the local form of a player path and gives its result, which reads false on
// failure with errno set. The path is tried as it stands first, and only when nothing is
// found there is it resolved name by name without regard to letter case: most paths name
// their entries exactly, and this spares them a look of their own before the real call.
template <typename Call>
auto onLocalPath(const QString &path, Call &&call) -> decltype(call(QString())) {
    const auto exact = windowsPath::exactPath(path);
    if (exact) {
        auto result = call(*exact);
        if (result || (errno != ENOENT && errno != ENOTDIR))
            return result;
    }
    const auto resolved = windowsPath::resolve(path);
    if (!resolved || (exact && *resolved == *exact)) {
        errno = resolved ? ENOENT : ENODEV;
        return {};
    }
    return call(*resolved);
}
