/*
 * Turns run-time error numbers into their messages and builds VbError exceptions from them. An
 * error can come from a number alone, from the errno left by a failed OS call, or from whatever a
 * catch block is handling. Both lookups are linear scans of two small constant tables, so an
 * unlisted number or errno falls to a fixed default instead of failing. The exception keeps its
 * description both as a QString and as a std::string, so what() can hand out a pointer that lives
 * as long as the error.
 */
#include "core/vb_error.h"

#include <cerrno>
#include <new>

namespace {

struct ErrorText {
    ErrorNumber number;
    const char *description;
};

// Each number appears once. errorDescription returns the first match, so a second entry for the
// same number would never be reached.
constexpr ErrorText errorTexts[] = {
    {ErrorNumber::OutOfMemory, "Out of memory"},
    {ErrorNumber::InternalError, "Internal error"},
    {ErrorNumber::FileNotFound, "File not found"},
    {ErrorNumber::FileAlreadyOpen, "File already open"},
    {ErrorNumber::DeviceIoError, "Device I/O error"},
    {ErrorNumber::DiskFull, "Disk full"},
    {ErrorNumber::DeviceUnavailable, "Device unavailable"},
    {ErrorNumber::PermissionDenied, "Permission denied"},
    {ErrorNumber::DiskNotReady, "Disk not ready"},
    {ErrorNumber::PathFileAccessError, "Path/File access error"},
    {ErrorNumber::PathNotFound, "Path not found"},
    {ErrorNumber::PropertyNotSupportedAtRunTime, "Property not supported at run time"},
    {ErrorNumber::PropertyNotPermitted, "Property setting not permitted"},
};

struct ErrnoMapping {
    int osError;
    ErrorNumber number;
};

// Several errnos share one number. The table is searched in order and the first entry with a
// matching errno wins.
constexpr ErrnoMapping errnoMappings[] = {
    {ENOENT, ErrorNumber::PathNotFound},
    {ENOTDIR, ErrorNumber::PathNotFound},
    {ENAMETOOLONG, ErrorNumber::PathNotFound},
    {ELOOP, ErrorNumber::PathNotFound},
    {EXDEV, ErrorNumber::PathNotFound}, // a link leading off the drive names nothing on it
    {ETXTBSY, ErrorNumber::FileAlreadyOpen},
    {EBUSY, ErrorNumber::FileAlreadyOpen},
    {EIO, ErrorNumber::DeviceIoError},
    {ENOSPC, ErrorNumber::DiskFull},
    {EDQUOT, ErrorNumber::DiskFull},
    {EFBIG, ErrorNumber::DiskFull}, // past the file-size limit
    {ENODEV, ErrorNumber::DeviceUnavailable},
    {ENXIO, ErrorNumber::DeviceUnavailable},
    {EACCES, ErrorNumber::PermissionDenied},
    {EPERM, ErrorNumber::PermissionDenied},
    {EROFS, ErrorNumber::PermissionDenied},
    {ENOMEDIUM, ErrorNumber::DiskNotReady},
    {EISDIR, ErrorNumber::PathFileAccessError},
    {EEXIST, ErrorNumber::PathFileAccessError},
};

} // namespace

QString errorDescription(ErrorNumber number) {
    for (const auto &text : errorTexts) {
        if (text.number == number)
            return QString::fromLatin1(text.description);
    }
    // Any number missing from the table, such as 5 or 1000, gets this generic text rather than an
    // empty one.
    return QStringLiteral("Application-defined or object-defined error");
}

VbError::VbError(ErrorNumber number) : VbError(static_cast<int>(number), errorDescription(number)) {
}

VbError::VbError(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toStdString()) {
}

VbError VbError::fromErrno(int osError) {
    for (const auto &mapping : errnoMappings) {
        if (mapping.osError == osError)
            return VbError(mapping.number);
    }
    // An errno missing from the table, including 0, becomes error 75.
    return VbError(ErrorNumber::PathFileAccessError);
}

VbError VbError::fromCaught() {
    try {
        // Rethrows the exception now being handled. Outside a catch block, a bare throw calls
        // std::terminate instead.
        throw;
    } catch (const VbError &error) {
        return error;
    } catch (const std::bad_alloc &) {
        return VbError(ErrorNumber::OutOfMemory);
    } catch (...) {
        return VbError(ErrorNumber::InternalError);
    }
}
