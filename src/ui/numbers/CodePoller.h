#pragma once
#include "ui/numbers/PassLoop.h"

#include <QString>

#include <functional>

class QWidget;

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
        Sms,      // the SMS has come: state, SMS and code, alert, clipboard, notification
    };
    QString order;
    QString number;
    Kind kind = Kind::Reading;
    QString text;
};

// The desktop notification's text for an SMS that reached a number: the number and the code,
// or the number and the whole SMS when it holds no code. Every window that receives codes shows
// this one.
QString smsNotificationText(const QString& number, const QString& sms);

// codePoller: for the life of its owner, on the window thread, walks the held numbers row by row
// and asks the code
// server for the SMS of each row that waits for one (the rules of pollStep). When the SMS has
// come it shows the SMS and its code in the row, plays the alert, puts the number followed by the
// SMS on the clipboard and, while the owner's window is not the active window, shows a desktop
// notification. Nothing is polled while `pollingAllowed` says no.
class CodePoller {
  public:
    static constexpr int RowPauseMs = 100; // after each row, polled or not
    static constexpr int PassPauseMs = 5000;

    // The owner and the rows outlive the poller (it is one of the owner's parts).
    CodePoller(QWidget* owner, NumberRowModel* rows, std::function<bool()> pollingAllowed);
    void start() { m_passes.start(); }
    // The loop returns at its next await.
    void stop() { m_passes.stop(); }
    bool isRunning() const { return m_passes.isRunning(); }
    int passes() const { return m_passes.passes(); }

    // Applies an outcome to the row that still holds its order and number.
    static void apply(NumberRowModel* rows, QWidget* window, const CodeOutcome& outcome);

  private:
    // False when the poller was stopped or its owner went meanwhile.
    QCoro::Task<bool> pass();
    QCoro::Task<bool> visit(int row);
    void applyHere(const NumberRow& row, CodeOutcome::Kind kind, const QString& text = {});

    QWidget* m_owner;
    NumberRowModel* m_rows;
    std::function<bool()> m_pollingAllowed;
    PassLoop m_passes; // last: it stops first
};

} // namespace lanque
