#pragma once
#include <QString>

#include <chrono>

namespace lanque::service {

// One number taken by a user for a project. The SMS (or, for a sending project, the send result)
// arrives at `arrivesAt`; the order is settled lazily when it is asked for.
struct Order {
    using Clock = std::chrono::steady_clock;
    enum class State { Waiting, Arrived, Released, Blacklisted };

    QString id;
    QString user;
    QString projectId;
    QString number;
    State state = State::Waiting;
    Clock::time_point takenAt{};
    // Clock::time_point::max() while nothing is on its way (never, or a sending project before
    // its first send).
    Clock::time_point arrivesAt = Clock::time_point::max();
    // Text given by a test for the next arrival; empty for the project's own text.
    QString scriptedText;
    // What arrived: the SMS text, or the send result of a sending project.
    QString arrivedText;
    bool charged = false;
    // Sending projects: a send has been submitted and its result is on its way.
    bool sendPending = false;
    QString sentTo;
    QString sentContent;
    // Sending projects: an SMS the number has received (polls show it until a send result comes),
    // and when the project's own SMS reaches the number.
    QString receivedSms;
    Clock::time_point receivesAt = Clock::time_point::max();

    bool isActive() const { return state == State::Waiting || state == State::Arrived; }
};

} // namespace lanque::service
