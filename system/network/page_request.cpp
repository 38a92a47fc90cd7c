#include "system/network/page_request.h"

#include <memory>

#include <curl/curl.h>

#include <QFile>
#include <QStringDecoder>

#include "core/code_page.h"
#include "core/vb_error.h"

namespace {

// Labels that browsers read as Windows-1252, which is what such pages are written in.
constexpr const char *windows1252Labels[] = {
    "windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1", "iso_8859-1",
    "latin1",       "l1",     "us-ascii", "ascii",      "cp819",     "ibm819",
};

QByteArray declaredCharset(const QByteArray &contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype equals = parts[i].indexOf('=');
        if (equals < 0 || parts[i].left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parts[i].mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value.toLower();
    }
    return {};
}

bool isWindows1252Label(const QByteArray &charset) {
    for (const char *label : windows1252Labels) {
        if (charset == label)
            return true;
    }
    return false;
}

// Gets the body as libcurl has decoded it, so a small compressed answer that expands without
// end is cut off as soon as an honest page of the limit's size would be.
size_t appendBody(char *data, size_t size, size_t count, void *target) {
    auto *body = static_cast<QByteArray *>(target);
    const auto bytes = static_cast<qsizetype>(size * count);
    if (bytes > PageRequest::bodyLimit - body->size())
        return 0; // libcurl stops the transfer with CURLE_WRITE_ERROR
    body->append(data, bytes);
    return size * count;
}

VbError noAnswer(const QString &description) {
    return VbError(static_cast<int>(PageRequestError::NoAnswer), description);
}

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// The address as libcurl reads it for a request, which guesses a scheme where none is given;
// the request is then made from this very parse, so the rules set by its scheme hold for it.
UrlHandle parsedAddress(const QString &address) {
    UrlHandle url(curl_url(), curl_url_cleanup);
    if (!url)
        throw noAnswer(QStringLiteral("Cannot start a request"));
    const CURLUcode parsed = curl_url_set(url.get(), CURLUPART_URL, address.toUtf8().constData(),
                                          CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME);
    if (parsed != CURLUE_OK)
        throw noAnswer(QString::fromUtf8(curl_url_strerror(parsed)));
    return url;
}

bool isHttps(CURLU *url) {
    char *scheme = nullptr;
    if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        return false;
    const bool https = qstricmp(scheme, "https") == 0;
    curl_free(scheme);
    return https;
}

} // namespace

QString pageText(const QByteArray &body, const QByteArray &contentType) {
    const QByteArray charset = declaredCharset(contentType);
    if (isWindows1252Label(charset))
        return codePage::toUnicode(body);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    static const QByteArray utf8Bom("\xef\xbb\xbf");
    if (body.startsWith(utf8Bom))
        return QString::fromUtf8(body.mid(utf8Bom.size()));
    // Valid UTF-8 is the only text that survives the round trip unchanged.
    const QString text = QString::fromUtf8(body);
    return text.toUtf8() == body ? text : codePage::toUnicode(body);
}

PageAnswer PageRequest::OpenURL(const QString &address) const {
    // libcurl is set up once, before the first handle: a static's initialiser runs once even
    // when two threads come at the same time, which curl_easy_init's own set-up may not.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw noAnswer(QString::fromUtf8(curl_easy_strerror(initialised)));
    // Made first, so that it outlives the handle that reads it.
    const UrlHandle url = parsedAddress(address);
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                     curl_easy_cleanup);
    if (!handle)
        throw noAnswer(QStringLiteral("Cannot start a request"));
    CURL *curl = handle.get();

    const QByteArray trustedAuthorities = QFile::encodeName(m_trustedAuthoritiesFile);
    QByteArray body;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_CURLU, url.get());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A page asked for over HTTPS is never taken from plain HTTP, where anyone on the way could
    // read the request or change the answer.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                     isHttps(url.get()) ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trustedAuthorities.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, trustedAuthorities.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr); // those authorities alone
    }
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl can undo
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quillsong/1.0");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OPERATION_TIMEDOUT)
        throw VbError(static_cast<int>(PageRequestError::TimedOut),
                      QStringLiteral("Request timed out"));
    if (result == CURLE_WRITE_ERROR)
        throw noAnswer(QStringLiteral("The page is larger than %1 bytes").arg(bodyLimit));
    if (result != CURLE_OK)
        throw noAnswer(QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result)));

    PageAnswer answer;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    const char *contentType = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
    answer.text = pageText(body, QByteArray(contentType));
    return answer;
}
