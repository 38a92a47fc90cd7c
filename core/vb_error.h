#pragma once

#include <exception>

#include <QString>

// The run time's error numbers, which the program's messages are chosen by.
enum class ErrorNumber : int {
    OutOfMemory = 7,
    InternalError = 51,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DeviceIoError = 57,
    DiskFull = 61,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathFileAccessError = 75,
    PathNotFound = 76,
    PropertyNotSupportedAtRunTime = 382,
    PropertyNotPermitted = 387,
};

class VbError : public std::exception {
public:
    explicit VbError(ErrorNumber number);
    VbError(int number, QString description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.c_str(); }

    // The run time's error for a failed OS call, chosen by its errno.
    static VbError fromErrno(int osError);
    // Inside a catch block: the run time's error for what was caught, a VbError as it is,
    // memory running out as error 7, anything else as an internal error.
    static VbError fromCaught();

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

QString errorDescription(ErrorNumber number);
