#include "support/http_server.h"

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

namespace {

constexpr int pollMilliseconds = 50;
constexpr auto idleLimit = std::chrono::seconds(30); // a proxy waits out a slow end-to-end walk
constexpr std::size_t bodyChunk = 64 * 1024;

bool sendAll(int socket, const std::string &data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

HttpServer::HttpServer(Handler handler, int requests) : m_handler(std::move(handler)) {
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
    m_thread = std::thread([this, requests] { run(requests); });
}

HttpServer::~HttpServer() {
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

QString HttpServer::address(const QString &path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

std::vector<std::string> HttpServer::targets() const {
    const std::lock_guard lock(m_mutex);
    return m_targets;
}

void HttpServer::run(int requests) {
    auto lastActivity = std::chrono::steady_clock::now();
    while (requests > 0 && !m_stopping &&
           std::chrono::steady_clock::now() - lastActivity < idleLimit) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, pollMilliseconds) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        answer(connection);
        ::close(connection);
        --requests;
        lastActivity = std::chrono::steady_clock::now();
    }
}

void HttpServer::answer(int connection) {
    // Read the request head; a GET carries no body.
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + idleLimit;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (m_stopping || std::chrono::steady_clock::now() > deadline)
            return;
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, pollMilliseconds) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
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
            pollfd waiting{connection, POLLIN, 0};
            if (::poll(&waiting, 1, pollMilliseconds) > 0 &&
                ::recv(connection, buffer, sizeof buffer, 0) <= 0)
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
    if (sendAll(connection, reply)) {
        if (response.endless)
            sendEndlessBody(connection);
        else
            sendBody(connection, response.body);
    }
    ::shutdown(connection, SHUT_WR);
}

void HttpServer::sendBody(int connection, const std::string &body) {
    for (std::size_t sent = 0; sent < body.size(); sent += bodyChunk) {
        const std::string chunk = body.substr(sent, bodyChunk);
        if (!sendAll(connection, chunk))
            return; // the client hung up
        m_bodyBytesSent += chunk.size();
    }
}

void HttpServer::sendEndlessBody(int connection) {
    const std::string chunk(bodyChunk, 'x');
    while (!m_stopping) {
        pollfd writable{connection, POLLOUT, 0};
        if (::poll(&writable, 1, pollMilliseconds) <= 0)
            continue;
        const ssize_t n =
            ::send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EAGAIN)
            continue;
        if (n <= 0)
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
