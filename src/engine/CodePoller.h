#pragma once
#include "engine/PassLoop.h"

#include <QString>

#include <functional>

namespace lanque {

class NumberRowModel;
struct NumberRow;

// What one visit of codePoller found for a row, applied to the row that still holds that order and
// number.
struct CodeOutcome {
    enum class Kind {
        Reading,  // the poll is about to be sent: "读取中"
        GiveUp,   // 180 seconds without SMS: "已停止获取原因：180秒内未取到短信"
        Progress, // a text of the service without "|": shown as the SMS
        NoAnswer, // nothing came back within the time-outs: shown as an empty progress text
        Sms,      // the SMS has come: state, SMS and code
    };
    QString order;
    QString number;
    Kind kind = Kind::Reading;
    QString text;
};

// codePoller: for the life of its owner walks the held numbers row by row and asks the code
// server for the SMS of each row that waits for one (the rules of pollStep), applying what it
// finds to the row that still holds that order and number. Every outcome that reached its row is
// then handed to `heard` (the windows play the alert and copy the code on an SMS; the command
// line prints it). Nothing is polled while `pollingAllowed` says no.
class CodePoller : public PassPoller {
  public:
    static constexpr int RowPauseMs = 100; // after each row, polled or not
    static constexpr int PassPauseMs = 5000;

    using Heard = std::function<void(const CodeOutcome& outcome)>;

    // The owner and the rows outlive the poller (it is one of the owner's parts).
    CodePoller(LineSource owner, NumberRowModel* rows, std::function<bool()> pollingAllowed, Heard heard = {});
    ~CodePoller() { stop(); }

    // Applies an outcome to the row that still holds its order and number; false when no row
    // holds them any more (a row that went, or was given a new order by a re-use).
    static bool apply(NumberRowModel* rows, const CodeOutcome& outcome);

  private:
    // False when the poller was stopped or its owner went meanwhile.
    QCoro::Task<bool> pass();
    QCoro::Task<bool> visit(int row);
    void applyHere(const NumberRow& row, CodeOutcome::Kind kind, const QString& text = {});

    NumberRowModel* m_rows;
    std::function<bool()> m_pollingAllowed;
    Heard m_heard;
};

} // namespace lanque
