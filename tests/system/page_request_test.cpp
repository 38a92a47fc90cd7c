/*
 * Tests PageRequest, which fetches an address and throws a VbError carrying a PageRequestError
 * number when no answer comes, and pageText, which turns a body into text. Local HttpServer
 * instances, some serving HTTPS with a LoopbackCertificate, record the targets they receive, so
 * the tests can tell which requests actually reached a server. The cases cover charset choice,
 * status reporting, redirect rules, certificate checks, body-size limits and timeouts.
 */
#include <gtest/gtest.h>

#include "core/vb_error.h"
#include "support/http_server.h"
#include "support/loopback_certificate.h"
#include "system/network/page_request.h"

namespace {

// The number of a failed request, or 0 when it gave an answer.
int failureOf(const PageRequest &request, const QString &address) {
    // An error status such as 404 still counts as an answer and gives 0; only a thrown VbError
    // yields a number.
    try {
        request.OpenURL(address);
        return 0;
    } catch (const VbError &error) {
        return error.number();
    }
}

constexpr int noAnswer = static_cast<int>(PageRequestError::NoAnswer);

// A 302 answer that points elsewhere, used by the redirect tests.
HttpResponse redirectTo(const QString &address) {
    HttpResponse response;
    response.status = 302;
    response.reason = "Found";
    response.headers = {{"Location", address.toStdString()}};
    return response;
}

} // namespace

// A declared charset wins. Without one, a UTF-8 body, with or without a BOM, decodes as UTF-8, and
// anything else decodes as Windows-1252, so 0x93 and 0x94 become curly quotes. The quoted,
// mixed-case ISO-8859-1 declaration still gives “ for 0x93. An unknown charset falls back to the
// undeclared rule, and an empty body gives a null QString.
TEST(PageText, DecodesByDeclaredCharsetElseUtf8ElseWindows1252) {
    const struct {
        QByteArray body;
        QByteArray contentType;
        QString expected;
    } cases[] = {
        {"caf\xc3\xa9", "text/html; charset=utf-8", u"café"_qs},
        {"caf\xc3\xa9", "text/html", u"café"_qs},
        {"\xef\xbb\xbf"
         "caf\xc3\xa9",
         "", u"café"_qs},
        {"caf\xe9 \x93quoted\x94", "text/html", u"café “quoted”"_qs},
        {"caf\xe9 \x93", "text/html; Charset=\"ISO-8859-1\"", u"café “"_qs},
        {"caf\xe9", "text/html;charset=latin1", u"café"_qs},
        {"\xd0\xd2\xc9\xd7\xc5\xd4", "text/html; charset=KOI8-R", u"привет"_qs},
        {"caf\xc3\xa9", "text/html; charset=no-such-charset", u"café"_qs},
        {"caf\xe9", "text/html; charset=no-such-charset", u"café"_qs},
        {"", "text/html", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pageText(c.body, c.contentType), c.expected) << c.contentType.constData();
}

TEST(PageRequest, GivesStatusAndTextOfEveryAnswer) {
    HttpServer server(
        [](const std::string &target) {
            if (target == "/missing")
                return httpAnswer(404, "<p>gone</p>", "text/html; charset=utf-8");
            // With no charset given, the body byte 0xe9 is not valid UTF-8, so it decodes through
            // the Windows-1252 fallback to é.
            return httpAnswer(200, "<p>caf\xe9</p>");
        },
        2);
    const PageRequest request;
    // A request that is not configured waits up to sixty seconds.
    EXPECT_EQ(request.timeout(), std::chrono::seconds(60));

    const PageAnswer found = request.OpenURL(server.address(u"/lyrics"_qs));
    EXPECT_EQ(found.status, 200);
    EXPECT_TRUE(found.succeeded());
    EXPECT_EQ(found.text, u"<p>café</p>"_qs);

    const PageAnswer missing = request.OpenURL(server.address(u"/missing"_qs));
    EXPECT_EQ(missing.status, 404);
    // A 404 is reported as a failed answer, yet its status and text are still handed back.
    EXPECT_FALSE(missing.succeeded());
    EXPECT_EQ(missing.text, u"<p>gone</p>"_qs);
}

TEST(PageRequest, FollowsRedirectsOverHttpOnly) {
    // /moved gives a relative Location, which is resolved against the same server. /to-file points
    // at a file: URL, which is refused, so the request fails after only the server's own target is
    // fetched.
    HttpServer server(
        [](const std::string &target) {
            HttpResponse response;
            if (target == "/moved") {
                response.status = 302;
                response.reason = "Found";
                response.headers = {{"Location", "/final"}};
            } else if (target == "/to-file") {
                response.status = 302;
                response.reason = "Found";
                response.headers = {{"Location", "file:///etc/hostname"}};
            } else {
                response.body = "arrived";
            }
            return response;
        },
        3);
    const PageRequest request;
    EXPECT_EQ(request.OpenURL(server.address(u"/moved"_qs)).text, u"arrived"_qs);
    EXPECT_EQ(failureOf(request, server.address(u"/to-file"_qs)), noAnswer);
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/moved", "/final", "/to-file"}));
}

// An HTTPS request may not end at plain HTTP: not directly, not with the scheme in capitals, and
// not through a second HTTPS server. HTTPS-to-HTTPS redirects and plain-to-HTTPS redirects are
// followed.
TEST(PageRequest, AnHttpsAddressIsNeverLeftForPlainHttp) {
    const LoopbackCertificate certificate;
    HttpServer plain([](const std::string &) { return httpAnswer(200, "plain page"); }, 10);
    const QString plainPage = plain.address(u"/page"_qs);
    HttpServer other(
        certificate,
        [&](const std::string &target) {
            return target == "/to-plain" ? redirectTo(plainPage) : httpAnswer(200, "other page");
        },
        10);
    const QString otherPage = other.address(u"/page"_qs);
    const QString otherToPlain = other.address(u"/to-plain"_qs);
    const auto redirects = [&](const std::string &target) {
        if (target == "/to-plain")
            return redirectTo(plainPage);
        if (target == "/to-here")
            return redirectTo(u"/page"_qs);
        if (target == "/to-other")
            return redirectTo(otherPage);
        if (target == "/via-other")
            return redirectTo(otherToPlain);
        return httpAnswer(200, "page");
    };
    HttpServer secure(certificate, redirects, 20);
    HttpServer insecure(redirects, 10);
    const struct {
        QString address;
        QString text; // empty when the request fails
    } cases[] = {
        {secure.address(u"/to-plain"_qs), {}},
        {secure.address(u"/to-plain"_qs).replace(u"https:"_qs, u"HTTPS:"_qs), {}},
        {secure.address(u"/via-other"_qs), {}}, // a second hop, from another HTTPS server
        {secure.address(u"/to-here"_qs), u"page"_qs},
        {secure.address(u"/to-other"_qs), u"other page"_qs},
        // A plain address may still be sent on to either.
        {insecure.address(u"/to-other"_qs), u"other page"_qs},
        {insecure.address(u"/to-here"_qs), u"page"_qs},
    };
    PageRequest request;
    // Trusting the loopback authority lets the test's HTTPS servers be accepted at all.
    request.setTrustedAuthoritiesFile(certificate.authoritiesFile());

    for (const auto &c : cases) {
        if (c.text.isEmpty())
            EXPECT_EQ(failureOf(request, c.address), noAnswer) << c.address.toStdString();
        else
            EXPECT_EQ(request.OpenURL(c.address).text, c.text) << c.address.toStdString();
    }
    EXPECT_TRUE(plain.targets().empty()) << "nothing asked for over plain HTTP";
    // other saw "/to-plain" from the via-other case, then "/page" twice, from the secure and the
    // insecure to-other cases.
    EXPECT_EQ(other.targets(), (std::vector<std::string>{"/to-plain", "/page", "/page"}));
}

TEST(PageRequest, TakesAnHttpsPageOnlyFromAServerWithATrustedCertificateForItsName) {
    const LoopbackCertificate certificate;
    const LoopbackCertificate stranger;
    HttpServer server(
        certificate, [](const std::string &) { return httpAnswer(200, "page"); }, 4);
    const struct {
        const char *name;
        QString authorities; // empty to leave the default, the system's store
        QString address;
        bool fails;
    } cases[] = {
        {"trusted", certificate.authoritiesFile(), server.address(u"/page"_qs), false},
        {"unknown to the system", {}, server.address(u"/page"_qs), true},
        {"another authority", stranger.authoritiesFile(), server.address(u"/page"_qs), true},
        {"for another name", certificate.authoritiesFile(),
         server.address(u"/page"_qs).replace(u"127.0.0.1"_qs, u"localhost"_qs), true},
    };
    for (const auto &c : cases) {
        PageRequest request;
        if (!c.authorities.isEmpty())
            request.setTrustedAuthoritiesFile(c.authorities);
        if (c.fails)
            EXPECT_EQ(failureOf(request, c.address), noAnswer) << c.name;
        else
            EXPECT_EQ(request.OpenURL(c.address).text, u"page"_qs) << c.name;
    }
    // Only the trusted case sent a target; the refused ones stopped before any HTTP request was
    // made.
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/page"});
}

TEST(PageRequest, ABodyOverTheLimitOnceDecodedFailsAndStopsTheTransfer) {
    constexpr auto limit = static_cast<std::size_t>(PageRequest::bodyLimit);
    std::string lines;
    // Lines are added until the text passes the limit, so the first limit bytes and limit plus one
    // are both available.
    for (int line = 0; lines.size() <= limit; ++line)
        lines += "<p>line " + std::to_string(line) + " of the song</p>\r\n";
    HttpResponse endless = httpAnswer(200, {});
    endless.endless = true;
    const struct {
        const char *name;
        HttpResponse response;
        std::string text; // of an answer within the limit
        bool fails;
    } cases[] = {
        {"at the limit", httpAnswer(200, lines.substr(0, limit)), lines.substr(0, limit), false},
        {"one byte over", httpAnswer(200, lines.substr(0, limit + 1)), {}, true},
        {"gzip, at the limit once decoded", gzipBomb(4), std::string(limit, 'a'), false},
        {"gzip bomb of 1 GiB", gzipBomb(1024), {}, true},
        {"endless body", endless, {}, true},
    };
    PageRequest request;
    request.setTimeout(std::chrono::seconds(10)); // an endless body read whole would end here

    for (const auto &c : cases) {
        // Each case gets its own server; capturing c by reference is fine because the server ends
        // within the same iteration.
        HttpServer server([&c](const std::string &) { return c.response; });
        const QString address = server.address(u"/page"_qs);
        if (c.fails)
            EXPECT_EQ(failureOf(request, address), noAnswer) << c.name;
        else
            EXPECT_EQ(request.OpenURL(address).text, QString::fromStdString(c.text)) << c.name;
        // What the request read, plus what the sockets' buffers held when it hung up.
        EXPECT_LT(server.bodyBytesSent(), 4 * limit) << c.name;
    }
}

TEST(PageRequest, FailsWithoutAnAnswer) {
    const PageRequest request;
    // A closed port, a malformed address, a file: URL and an empty string all fail the same way,
    // with NoAnswer.
    EXPECT_EQ(failureOf(request, u"http://127.0.0.1:%1/a/print/"_qs.arg(closedLoopbackPort())),
              noAnswer);
    EXPECT_EQ(failureOf(request, u"not an address"_qs), noAnswer);
    EXPECT_EQ(failureOf(request, u"file:///etc/hostname"_qs), noAnswer);
    EXPECT_EQ(failureOf(request, QString()), noAnswer);
}

TEST(PageRequest, ServerThatNeverAnswersIsCutByTheTimeout) {
    HttpServer server([](const std::string &) {
        HttpResponse response;
        response.stall = true;
        return response;
    });
    PageRequest request;
    request.setTimeout(std::chrono::milliseconds(300));
    // A stalled server yields TimedOut rather than NoAnswer after the 300 ms timeout.
    EXPECT_EQ(failureOf(request, server.address(u"/slow"_qs)),
              static_cast<int>(PageRequestError::TimedOut));
    // The server saw the target, so the timeout struck while waiting for the answer, not while
    // connecting.
    EXPECT_EQ(server.targets().size(), 1u) << "the request reached the server";
}
