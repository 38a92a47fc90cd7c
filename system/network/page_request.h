#pragma once

#include <chrono>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "core/page_answer.h"

// The page request: one blocking GET, with no event loop while it waits. Redirects are
// followed over HTTP and HTTPS, except that a request to an HTTPS address never leaves HTTPS: a
// redirect from it to plain HTTP fails the request. TLS certificates are verified, and proxies
// are taken from the environment. The first request sets libcurl up for the whole process.
class PageRequest : public QObject {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{60'000};
    // Far above any lyrics page; a larger body, once decoded, fails the request.
    static constexpr qsizetype bodyLimit = 4 * 1024 * 1024;

    explicit PageRequest(QObject *parent = nullptr) : QObject(parent) {}

    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // The certificate authorities to trust, a PEM file; empty for the system's own store.
    QString trustedAuthoritiesFile() const { return m_trustedAuthoritiesFile; }
    void setTrustedAuthoritiesFile(const QString &file) { m_trustedAuthoritiesFile = file; }

    // The answer, whatever its status; throws VbError when none came within the time-out
    // (no connection, a refused or unusable address, a broken transfer) or when its body,
    // decoded, passes bodyLimit.
    PageAnswer OpenURL(const QString &address) const;

private:
    std::chrono::milliseconds m_timeout = defaultTimeout;
    QString m_trustedAuthoritiesFile;
};

// A body as text: in the charset the Content-Type declares, else UTF-8 when the bytes are
// valid UTF-8, else Windows-1252.
QString pageText(const QByteArray &body, const QByteArray &contentType);
