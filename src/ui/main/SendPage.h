#pragma once
#include "ClearNumberList.h"
#include "SendNumberControls.h"
#include "core/numbers/TakeOptions.h"
#include "platform/base/Worker.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lanque {

class SendResultPoller;
struct SendPollOutcome;

// Page "发短信" of the main window: the sending projects with their favourites loader and their
// search, the send-to numbers of the chosen project and the take options; below them the one
// number the page holds, taken or designated, the text to send from it, the status of the send
// and the SMS received on the number, followed by sendResultPoller.
class SendPage : public QWidget {
    Q_OBJECT
  public:
    // The pause of a take, a designated take and a send before their request.
    static constexpr int pauseMs = 300;

    explicit SendPage(QWidget* parent = nullptr);
    ~SendPage() override;

    // "组合框_发短信_项目列表" and "组合框_发送号码".
    QComboBox* projectList() const { return m_projects; }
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
    bool favouritesLoaderRunning() const { return m_favouritesLoader.isRunning(); }
    const SendResultPoller& resultPoller() const { return *m_resultPoller; }

    // The project search of "搜索".
    void searchProjects();

    // Empties the send-to list and, when the selected project item names an id (whatever the
    // brackets hold), lists the project's send-to numbers with the first selected. Callable on
    // the window thread and on a worker.
    void loadSendToNumbers();

    // What sendResultPoller reads in one hand-over. The generation changes whenever the page lets
    // go of its number or takes one, so that a poll made for one number never writes over another.
    struct HeldNumber {
        QString projectItem;
        QString number;
        QString status;
        QString takenAt;
        QString orderId;
        quint64 generation = 0;
    };
    HeldNumber heldNumber() const;
    // Writes the status and the SMS of a poll outcome, when the page still holds the number of
    // that generation. Window thread.
    void applyPollOutcome(quint64 generation, const SendPollOutcome& outcome);

  private:
    void buildProjectRows(QVBoxLayout* page);
    void buildOptionsRow();
    void connectNumberControls();

    // The handlers of the number controls, on the window thread.
    void takeNumber();
    void takeDesignatedNumber();
    void sendSms();
    void endNumber(EndCall endCall, const QString& question);
    void copyNumber();
    void copySms();

    // Empties the status, SMS, time and send-text boxes, and the number box too when asked; the
    // page then follows no number.
    void letGoOfNumber(bool emptyNumber);
    void holdNumber(const QString& order, const QString& number);
    // A take reply: holds the number on success, else shows `refusal` (nothing for an empty
    // reply).
    void handleTakeReply(const QString& reply, const QString& refusal);
    // Disables the window and the button for a request, or enables both again.
    void lockFor(QPushButton* button);
    void unlockFor(QPushButton* button);
    // The take options of the page (the send page sends no filter).
    TakeOptions takeOptions() const;

    QComboBox* m_projects = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_refresh = nullptr;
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

    platform::Worker m_favouritesLoader;
    std::unique_ptr<SendResultPoller> m_resultPoller;
};

} // namespace lanque
