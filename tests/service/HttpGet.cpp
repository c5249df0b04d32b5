/*
 * Performs one GET on a blocking socket and works out how the exchange ended. httpGet connects,
 * sends the request, then collects raw bytes until the peer closes or the time is up; only after
 * that does it parse the buffer. Two facts decide the outcome: whether the connection closed, and
 * whether the body is whole by its chunks, its announced length or the close itself.
 */
#include "HttpGet.h"

#include "core/text/Gbk.h"

#include <QUrl>

#include <chrono>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because a negative timeout makes poll wait without limit.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Tries the resolved addresses in order and returns the first descriptor that connects, which the
// caller must close, or -1.
int connectTo(const QByteArray& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            // Resetting fd frees the loop to try the next address, since it runs only while fd is
            // negative.
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// The body of a chunked reply, when all of it is in `raw`.
bool unchunk(const QByteArray& raw, QByteArray& body)
{
    body.clear();
    qsizetype at = 0;
    while (true) {
        const qsizetype lineEnd = raw.indexOf("\r\n", at);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        // The size is hexadecimal and may carry an extension after ";": "1a;x=1" gives 26.
        const qint64 size = raw.mid(at, lineEnd - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return false;
        at = lineEnd + 2;
        if (size == 0)
            return true;
        if (raw.size() < at + size)
            return false;
        body += raw.mid(at, size);
        // Steps over the data and its line end. In "5\r\nhello\r\n0\r\n", `at` goes from 3 to 10,
        // where the closing "0" stands.
        at += size + 2;
    }
}

} // namespace

QString HttpReply::text() const
{
    return lanque::gbkDecode(body);
}

HttpReply httpGet(const QString& url, int timeoutMs)
{
    HttpReply reply;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const QUrl parsed(url);
    const int fd = connectTo(parsed.host().toUtf8(), parsed.port(80));
    if (fd < 0)
        return reply;
    QByteArray target = parsed.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + parsed.authority().toUtf8() +
                               "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the test process.
    if (send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) != request.size()) {
        close(fd);
        return reply;
    }

    QByteArray raw;
    bool closed = false;
    while (!closed) {
        pollfd p{fd, POLLIN, 0};
        const int left = remainingMs(deadline);
        // Leaving here keeps `closed` false, which is how a timeout is later told from a cut
        // connection.
        if (left == 0 || poll(&p, 1, left) <= 0)
            break;
        char buffer[16384];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            closed = true;
        else
            raw.append(buffer, n);
    }
    close(fd);

    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (raw.isEmpty()) {
        reply.outcome = closed ? HttpReply::Outcome::NothingCame : HttpReply::Outcome::TimedOut;
        return reply;
    }
    if (headEnd < 0 || !raw.startsWith("HTTP/")) {
        reply.outcome = closed ? HttpReply::Outcome::CutShort : HttpReply::Outcome::TimedOut;
        return reply;
    }
    const QList<QByteArray> lines = raw.left(headEnd).split('\n');
    reply.status = lines.first().split(' ').value(1).toLong();
    // -1 means no length was announced, which differs from an announced length of 0.
    qint64 length = -1;
    bool chunked = false;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "transfer-encoding" && value.toLower().contains("chunked"))
            chunked = true;
    }
    const QByteArray rest = raw.mid(headEnd + 4);
    bool complete = false;
    if (chunked) {
        complete = unchunk(rest, reply.body);
    } else {
        reply.body = length >= 0 ? rest.left(length) : rest;
        // With 10 bytes announced and 4 received the body is incomplete; with no length, only the
        // close marks its end.
        complete = length >= 0 ? rest.size() >= length : closed;
    }
    if (complete)
        reply.outcome = HttpReply::Outcome::Complete;
    else
        reply.outcome = closed ? HttpReply::Outcome::CutShort : HttpReply::Outcome::TimedOut;
    return reply;
}
