#pragma once

#include <QString>
#include <QTemporaryDir>

struct ssl_ctx_st;

// A certificate for 127.0.0.1 (its subjectAltName the address IP:127.0.0.1) that signs itself,
// made with a new key for each test; the key never leaves memory. A client trusts it through
// authoritiesFile(), which holds the certificate alone.
class LoopbackCertificate {
public:
    LoopbackCertificate();
    ~LoopbackCertificate();
    LoopbackCertificate(const LoopbackCertificate &) = delete;
    LoopbackCertificate &operator=(const LoopbackCertificate &) = delete;

    // A PEM file, there for as long as this lives.
    QString authoritiesFile() const { return m_folder.filePath(QStringLiteral("authority.pem")); }
    // A TLS server's settings: the certificate and its key.
    ssl_ctx_st *serverContext() const { return m_context; }

private:
    QTemporaryDir m_folder;
    ssl_ctx_st *m_context = nullptr;
};
