#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QString>

class LoopbackCertificate;
struct ssl_ctx_st;

struct HttpResponse {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Answer nothing and hold the connection until the client gives up.
    bool stall = false;
    // After the head, a body that never ends: sent until the client hangs up.
    bool endless = false;
};

// A small HTTP server on 127.0.0.1 in a thread of its own, plain or over TLS. It answers one
// request per connection, at most `requests` of them, and stops by itself after that or after
// half a minute idle; the destructor stops it at once. A connection whose TLS handshake fails
// counts as a request, with no target.
class HttpServer {
    class Connection;

public:
    using Handler = std::function<HttpResponse(const std::string &target)>;

    explicit HttpServer(Handler handler, int requests = 1);
    // Over TLS, showing the certificate (which need not outlive the server).
    HttpServer(const LoopbackCertificate &certificate, Handler handler, int requests = 1);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" (https over TLS) followed by the path.
    QString address(const QString &path) const;
    // The request targets received so far, in order.
    std::vector<std::string> targets() const;
    // The bytes of body sent so far, over every answer.
    std::size_t bodyBytesSent() const { return m_bodyBytesSent; }

private:
    HttpServer(ssl_ctx_st *tls, Handler handler, int requests);
    void run(int requests);
    void answer(Connection &connection);
    void sendBody(Connection &connection, const std::string &body);
    void sendEndlessBody(Connection &connection);

    Handler m_handler;
    ssl_ctx_st *m_tls = nullptr;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::size_t> m_bodyBytesSent{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_targets;
    std::thread m_thread;
};

// An answer with a body of the given content type.
HttpResponse httpAnswer(int status, std::string body, std::string contentType = "text/html");

// A gzip-encoded answer whose body, decoded, is `mebibytes` MiB of one letter on one line:
// about a thousandth of that on the wire.
HttpResponse gzipBomb(std::size_t mebibytes);

// A loopback port that nothing listens on, for a refused connection.
int closedLoopbackPort();
