#include "support/http_server.h"

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <zlib.h>

#include "support/loopback_certificate.h"

namespace {

constexpr int pollMilliseconds = 50;
constexpr auto idleLimit = std::chrono::seconds(30); // a proxy waits out a slow end-to-end walk
constexpr std::size_t bodyChunk = 64 * 1024;

bool waitFor(int socket, short events) {
    pollfd waiting{socket, events, 0};
    return ::poll(&waiting, 1, pollMilliseconds) > 0;
}

} // namespace

// One accepted connection, plain or through TLS (whose handshake runs within the first
// receive). Its socket never blocks: a call waits one short poll at most, so that the server can
// stop at any time.
class HttpServer::Connection {
public:
    Connection(int socket, SSL_CTX *tls) : m_socket(socket) {
        if (!tls)
            return;
        m_tls = SSL_new(tls);
        if (!m_tls)
            throw std::runtime_error("cannot start a TLS connection");
        SSL_set_fd(m_tls, socket);
        SSL_set_accept_state(m_tls);
        // A write may be cut short, and is offered again from wherever its bytes then are.
        SSL_set_mode(m_tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    }
    ~Connection() { SSL_free(m_tls); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The bytes received, 0 when none came yet, -1 once the client has hung up or failed.
    ssize_t receive(char *buffer, std::size_t size) {
        if (m_tls) {
            std::size_t received = 0;
            ERR_clear_error();
            return SSL_read_ex(m_tls, buffer, size, &received) == 1 ? static_cast<ssize_t>(received)
                                                                    : waitForTls();
        }
        if (!waitFor(m_socket, POLLIN))
            return 0;
        const ssize_t n = ::recv(m_socket, buffer, size, 0);
        return n > 0 ? n : n < 0 && errno == EAGAIN ? 0 : -1;
    }

    // The bytes sent, 0 when none could be yet, -1 once the client has hung up. After 0, the
    // same bytes are offered again.
    ssize_t send(const char *data, std::size_t size) {
        if (m_tls) {
            std::size_t sent = 0;
            ERR_clear_error();
            return SSL_write_ex(m_tls, data, size, &sent) == 1 ? static_cast<ssize_t>(sent)
                                                               : waitForTls();
        }
        if (!waitFor(m_socket, POLLOUT))
            return 0;
        const ssize_t n = ::send(m_socket, data, size, MSG_NOSIGNAL);
        return n >= 0 ? n : errno == EAGAIN ? 0 : -1;
    }

    // False when the client hung up first.
    bool sendAll(const std::string &data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = send(data.data() + sent, data.size() - sent);
            if (n < 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    void finish() {
        if (m_tls)
            SSL_shutdown(m_tls); // the close notice, sent once without waiting
        ::shutdown(m_socket, SHUT_WR);
    }

private:
    // After a TLS call that did nothing: waits once for what it lacks and gives 0, or gives -1
    // when the connection has failed.
    ssize_t waitForTls() {
        switch (SSL_get_error(m_tls, 0)) {
        case SSL_ERROR_WANT_READ:
            waitFor(m_socket, POLLIN);
            return 0;
        case SSL_ERROR_WANT_WRITE:
            waitFor(m_socket, POLLOUT);
            return 0;
        default:
            return -1;
        }
    }

    int m_socket;
    SSL *m_tls = nullptr;
};

HttpServer::HttpServer(Handler handler, int requests)
    : HttpServer(nullptr, std::move(handler), requests) {
}

HttpServer::HttpServer(const LoopbackCertificate &certificate, Handler handler, int requests)
    : HttpServer(certificate.serverContext(), std::move(handler), requests) {
}

HttpServer::HttpServer(SSL_CTX *tls, Handler handler, int requests)
    : m_handler(std::move(handler)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    if (tls && SSL_CTX_up_ref(tls) == 1)
        m_tls = tls;
    else if (tls)
        throw std::runtime_error("cannot keep the TLS settings");
    m_thread = std::thread([this, requests] { run(requests); });
}

HttpServer::~HttpServer() {
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
    SSL_CTX_free(m_tls);
}

QString HttpServer::address(const QString &path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port)
        .arg(path);
}

std::vector<std::string> HttpServer::targets() const {
    const std::lock_guard lock(m_mutex);
    return m_targets;
}

void HttpServer::run(int requests) {
    // A TLS write cannot ask for MSG_NOSIGNAL: a client that hangs up must give this thread a
    // failed write, not the whole test process a SIGPIPE.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);

    auto lastActivity = std::chrono::steady_clock::now();
    while (requests > 0 && !m_stopping &&
           std::chrono::steady_clock::now() - lastActivity < idleLimit) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, pollMilliseconds) <= 0)
            continue;
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0)
            continue;
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        {
            Connection connection(socket, m_tls);
            answer(connection);
        }
        ::close(socket);
        --requests;
        lastActivity = std::chrono::steady_clock::now();
    }
}

void HttpServer::answer(Connection &connection) {
    // Read the request head; a GET carries no body.
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + idleLimit;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (m_stopping || std::chrono::steady_clock::now() > deadline)
            return;
        char buffer[4096];
        const ssize_t n = connection.receive(buffer, sizeof buffer);
        if (n < 0)
            return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t targetStart = head.find(' ') + 1;
    const std::string target = head.substr(targetStart, head.find(' ', targetStart) - targetStart);
    {
        const std::lock_guard lock(m_mutex);
        m_targets.push_back(target);
    }

    const HttpResponse response = m_handler(target);
    if (response.stall) {
        // Hold on until the client closes its end.
        char buffer[256];
        while (!m_stopping && std::chrono::steady_clock::now() < deadline) {
            if (connection.receive(buffer, sizeof buffer) < 0)
                return;
        }
        return;
    }
    std::string reply =
        "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    if (!response.endless)
        reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    reply += "Connection: close\r\n";
    for (const auto &[name, value] : response.headers)
        reply += name + ": " + value + "\r\n";
    reply += "\r\n";
    if (connection.sendAll(reply)) {
        if (response.endless)
            sendEndlessBody(connection);
        else
            sendBody(connection, response.body);
    }
    connection.finish();
}

void HttpServer::sendBody(Connection &connection, const std::string &body) {
    for (std::size_t sent = 0; sent < body.size(); sent += bodyChunk) {
        const std::string chunk = body.substr(sent, bodyChunk);
        if (!connection.sendAll(chunk))
            return; // the client hung up
        m_bodyBytesSent += chunk.size();
    }
}

void HttpServer::sendEndlessBody(Connection &connection) {
    const std::string chunk(bodyChunk, 'x');
    while (!m_stopping) {
        const ssize_t n = connection.send(chunk.data(), chunk.size());
        if (n < 0)
            return; // the client hung up
        m_bodyBytesSent += static_cast<std::size_t>(n);
    }
}

int closedLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr *>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(probe); // bound but never listening: closed again at once
    return ntohs(address.sin_port);
}

HttpResponse httpAnswer(int status, std::string body, std::string contentType) {
    HttpResponse response;
    response.status = status;
    response.reason = status == 200 ? "OK" : "Other";
    response.headers = {{"Content-Type", std::move(contentType)}};
    response.body = std::move(body);
    return response;
}

HttpResponse gzipBomb(std::size_t mebibytes) {
    // One mebibyte compressed with a full flush refers to nothing before it, so its bytes can
    // stand any number of times in a row; an empty final block and the trailer close the stream.
    constexpr std::size_t piece = 1024 * 1024;
    const std::string plain(piece, 'a');
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string compressed(deflateBound(&stream, piece), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
    stream.avail_in = piece;
    stream.next_out = reinterpret_cast<Bytef *>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    deflate(&stream, Z_FULL_FLUSH);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);

    const uLong pieceCrc = crc32(0, reinterpret_cast<const Bytef *>(plain.data()), piece);
    uLong crc = 0;
    std::string body("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
    body.reserve(body.size() + mebibytes * compressed.size() + 10);
    for (std::size_t i = 0; i < mebibytes; ++i) {
        body += compressed;
        crc = crc32_combine(crc, pieceCrc, piece);
    }
    body += std::string("\x03\0", 2);
    const auto size = static_cast<uLong>(mebibytes * piece);
    for (const uLong word : {crc, size}) {
        for (int shift = 0; shift < 32; shift += 8)
            body += static_cast<char>((word >> shift) & 0xff);
    }
    HttpResponse response = httpAnswer(200, std::move(body));
    response.headers.emplace_back("Content-Encoding", "gzip");
    return response;
}
