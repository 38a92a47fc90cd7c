#include "support/loopback_certificate.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QFile>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Extension = std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)>;
using Context = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;
using File = std::unique_ptr<BIO, decltype(&BIO_free_all)>;

// Turns a failed step into an exception whose message reads "test certificate: cannot <what>".
void require(bool done, const char *what) {
    if (!done)
        throw std::runtime_error(std::string("test certificate: cannot ") + what);
}

Certificate selfSigned(EVP_PKEY *key) {
    Certificate certificate(X509_new(), X509_free);
    require(certificate != nullptr, "make a certificate");
    X509 *x509 = certificate.get();
    // Version 3 is needed for the subjectAltName extension added below.
    X509_set_version(x509, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // A minute back, for a clock that differs a little from the client's.
    X509_gmtime_adj(X509_getm_notBefore(x509), -60);
    // Valid for one day from now, which is far longer than any test runs.
    X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 60 * 60);
    X509_set_pubkey(x509, key);
    X509_NAME *name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-signed.
    X509_set_issuer_name(x509, name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate acts as both issuer and subject when its own extension is built.
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    const Extension address(
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1"),
        X509_EXTENSION_free);
    // The IP entry in subjectAltName is what a client checks when it connects to an address, not a
    // host name.
    require(address && X509_add_ext(x509, address.get(), -1), "name the address");
    require(X509_sign(x509, key, EVP_sha256()) > 0, "sign the certificate");
    return certificate;
}

} // namespace

LoopbackCertificate::LoopbackCertificate() {
    const Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    require(key != nullptr, "make a key");
    const Certificate certificate = selfSigned(key.get());

    {
        // The inner scope closes the file before the context is built, so the PEM is fully
        // written.
        const File file(BIO_new_file(QFile::encodeName(authoritiesFile()).constData(), "w"),
                        BIO_free_all);
        require(file && PEM_write_bio_X509(file.get(), certificate.get()), "write the certificate");
    }

    Context context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    require(context && SSL_CTX_use_certificate(context.get(), certificate.get()) == 1 &&
                SSL_CTX_use_PrivateKey(context.get(), key.get()) == 1,
            "give the server its certificate");
    // Ownership passes to m_context only after every step has succeeded; a throw before this line
    // frees the context through Context.
    m_context = context.release();
}

LoopbackCertificate::~LoopbackCertificate() {
    SSL_CTX_free(m_context);
}
