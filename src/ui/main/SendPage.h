#pragma once
#include "SendNumberControls.h"
#include "core/numbers/TakeOptions.h"
#include "ui/main/SendResultPoller.h"
#include "ui/numbers/ListRelease.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lanque {

class ProjectPicker;

// Page "发短信" of the main window: the sending projects with their favourites loader and their
// search, the send-to numbers of the chosen project and the take options; below them the one
// number the page holds, taken or designated, the text to send from it, the status of the send
// and the SMS received on the number, followed by sendResultPoller. Its handlers await the service
// on the window thread, bound to the page; while one waits, the page takes no other.
class SendPage : public QWidget {
    Q_OBJECT
  public:
    // The pause of a take, a designated take and a send before their request.
    static constexpr int PauseMs = 300;

    explicit SendPage(QWidget* parent = nullptr);
    ~SendPage() override;

    // "组合框_发短信_项目列表" and "组合框_发送号码".
    QComboBox* projectList() const;
    QComboBox* sendToList() const { return m_sendTo; }

    // The page's window values: the "&loop=" value of a take ("1", or "2" while "不过滤已做号码"
    // is ticked) and the order of the number held.
    QString sendLoopValue() const { return m_sendLoopValue; }
    QString sendOrderId() const { return m_sendOrderId; }

    void fillRegionList();

    // sendFavouritesLoader: at first activation and on "刷新".
    void startFavouritesLoader();
    // sendResultPoller: at first activation, for the life of the page.
    void startResultPoller();
    void stopWorkers();
    bool favouritesLoaderRunning() const;
    const SendResultPoller& resultPoller() const { return *m_resultPoller; }

    // Empties the send-to list and, when the selected project item names an id (whatever the
    // brackets hold), lists the project's send-to numbers with the first selected, the window
    // held meanwhile. Starts the load and returns.
    void loadSendToNumbers();

    // What sendResultPoller reads.
    HeldSendNumber heldNumber() const;
    // Writes the status and the SMS of a poll outcome, when the page still holds the number of
    // that generation.
    void applyPollOutcome(quint64 generation, const SendPollOutcome& outcome);

  private:
    void buildProjectRows(QVBoxLayout* page);
    void buildOptionsRow();
    void connectNumberControls();

    // The handlers of the number controls. The four that wait do nothing while another waits.
    void takeNumber();
    void takeDesignatedNumber();
    void sendSms();
    void endNumber(EndCall endCall, const QString& question);
    void copyNumber();
    void copySms();
    // Each returns at once, touching nothing, when the page went (or its window was closed)
    // during an await.
    QCoro::Task<> take();
    QCoro::Task<> designatedTake();
    QCoro::Task<> send();
    QCoro::Task<> end(EndCall endCall, QString question);
    QCoro::Task<> fillSendTo();

    // Empties the status, SMS, time and send-text boxes, and the number box too when asked; the
    // page then follows no number.
    void letGoOfNumber(bool emptyNumber);
    void holdNumber(const QString& order, const QString& number);
    // A take reply: holds the number on success, else shows `refusal` (nothing for an empty
    // reply). False when the page went while the message was open.
    QCoro::Task<bool> handleTakeReply(QString reply, QString refusal);
    // The take options of the page (the send page sends no filter).
    TakeOptions takeOptions() const;

    ProjectPicker* m_picker = nullptr;
    QComboBox* m_sendTo = nullptr;
    QComboBox* m_operator = nullptr;
    QComboBox* m_region = nullptr;
    QComboBox* m_card = nullptr;
    QCheckBox* m_noFilter = nullptr;

    // The row the take options go into, and the area of the number, text and result controls.
    QHBoxLayout* m_optionsRow = nullptr;
    QWidget* m_body = nullptr; // its layout is a QVBoxLayout
    SendNumberControls m_held;

    QString m_sendLoopValue = QStringLiteral("1");
    QString m_sendOrderId;
    quint64 m_generation = 0;
    quint64 m_sendToLoads = 0;
    bool m_busy = false; // a handler of the number controls waits

    std::unique_ptr<SendResultPoller> m_resultPoller;
};

} // namespace lanque
