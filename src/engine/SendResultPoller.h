#pragma once
#include "core/numbers/SendRules.h"
#include "engine/PassLoop.h"

#include <functional>

namespace lanque {

// What sendResultPoller reads of the number held on the send page. The generation changes
// whenever the page lets go of its number or takes one, so that a poll made for one number never
// writes over another.
struct HeldSendNumber {
    QString projectItem;
    QString number;
    QString status;
    QString takenAt;
    QString orderId;
    quint64 generation = 0;
};

// sendResultPoller: follows the number held on the send page until the result of its send, for
// the life of the page, on the window thread. Each pass reads the held number; while the status
// is empty or still says "没有收到短信" it polls the order (the poll step shared with codePoller),
// then applies the status or the SMS received; 180 seconds after the take it gives up. Every pass
// ends with a 5-second pause.
class SendResultPoller : public PassPoller {
  public:
    static constexpr int PassPauseMs = 5000;

    using Read = std::function<HeldSendNumber()>;
    using Apply = std::function<void(quint64 generation, const SendPollOutcome& outcome)>;

    // `read` and `apply` act on `owner`, which outlives the poller (it is one of its parts).
    SendResultPoller(LineSource owner, Read read, Apply apply);
    ~SendResultPoller() { stop(); }

  private:
    // False when the poller was stopped or its owner went meanwhile.
    QCoro::Task<bool> pass();

    Read m_read;
    Apply m_apply;
};

} // namespace lanque
