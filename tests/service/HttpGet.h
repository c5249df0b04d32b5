#pragma once
#include <QByteArray>
#include <QString>

// One blocking GET over a plain socket, the way an HTTP client puts it on the wire: the URL goes
// out as it stands (the service's paths are already percent-encoded). It tells apart how an
// exchange can end, which is what the service's controls are checked against.
struct HttpReply {
    enum class Outcome {
        Complete,    // the whole reply came
        NothingCame, // the connection closed before any byte of a reply
        CutShort,    // the connection closed before the announced body was complete
        TimedOut,    // the time ran out first
        Failed,      // no connection, or a reply that is not HTTP
    };
    Outcome outcome = Outcome::Failed;
    long status = 0;
    QByteArray body; // as much of it as came

    bool ok() const { return outcome == Outcome::Complete; }
    QString text() const; // the body decoded from GBK
};

HttpReply httpGet(const QString& url, int timeoutMs = 5000);
