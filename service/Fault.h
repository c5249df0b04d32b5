#pragma once
#include <QByteArray>

#include <optional>

namespace lanque::service {

// What a test makes the service do with one request instead of answering it normally.
struct Fault {
    enum class Action {
        Answer,            // answer: with `reply` when set, else as the service would
        CloseWithoutReply, // close the connection without sending a single byte
        CutOff,            // send the headers and half the body, then close
        Trickle,           // send the headers, then the body one byte at a time, each after a pause
    };
    // A `delayMs` that lasts until the service stops.
    static constexpr int UntilStopped = -1;

    Action action = Action::Answer;
    // Body bytes (GBK) that replace the service's own answer; the service's state is then left
    // as it is.
    std::optional<QByteArray> reply;
    // Wait before acting. A wait ends early when the service stops, and the connection is then
    // closed without a reply. "Answer nothing at all" is CloseWithoutReply after a wait.
    int delayMs = 0;
    // Trickle: the pause before each byte of the body. A pause ends early when the service
    // stops, and the connection is then closed mid-reply.
    int byteIntervalMs = 0;
};

} // namespace lanque::service
