#pragma once
#include "core/service/ChannelCalls.h"
#include "platform/base/Async.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace lanque {

class ChannelOptionRows;

namespace platform {
class PlaceholderEdit;
}

// The window of an alternative channel, one design for every channel given as a ChannelSpec:
// the channel's notice, what a number is for (a project found by a search, with exclusive
// projects and modes where the channel has them, or an SMS keyword), the options, the number box
// with take, designated number, copy and release, and the status box. The notice and the
// channel's own choices are fetched once the window is shown. A number taken enters the holding
// state: the channel's locked controls are disabled, a poll starts every poll period (whether or
// not earlier ones have answered), and the SMS or the time-out ends polling. Closing the window
// ends its requests and polls at once and sends nothing; a number the service hands out after
// the window closed is released at once.
class ChannelWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ChannelWindow(const ChannelSpec& spec, QWidget* parent = nullptr);
    ~ChannelWindow() override;

    const ChannelSpec& spec() const { return m_spec; }
    // Whether the window polls for a number.
    bool isHolding() const { return m_holding; }
    // Whether a poll starts every poll period.
    bool isPolling() const { return m_pollLoop.alive(); }
    // Polls that wait for their reply.
    int runningPolls() const { return *m_runningPolls; }
    // The poll periods that have passed since the window opened (whether or not they polled).
    int pollPasses() const { return m_pollPasses; }
    // Whether the held number's time-out runs.
    bool timeoutRunning() const;

  Q_SIGNALS:
    // The window asks for another window ("通道2[专属项目]", "国外号[租用]").
    void windowRequested(const QString& windowTitle);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildSubjectRows(QVBoxLayout* layout);
    void buildModeRow(QVBoxLayout* layout);
    void buildExclusiveRows(QVBoxLayout* layout);
    void buildNumberRows(QVBoxLayout* layout);

    // The handlers: coroutines on the window thread, one at a time (see exclusively()).
    using Handler = QCoro::Task<> (ChannelWindow::*)();
    QCoro::Task<> exclusively(Handler handler);
    QCoro::Task<> loadNoticeAndChoices();
    QCoro::Task<> search();
    QCoro::Task<> showKeywordHelp();
    void switchMode(ChannelMode mode);
    QCoro::Task<> loadExclusiveProjects();
    QCoro::Task<> loadSelectedSharedExclusive();
    QCoro::Task<> loadSharedExclusive(QString item);
    QCoro::Task<> take();
    QCoro::Task<> takeDesignated();
    QCoro::Task<> release();
    void copyNumber();

    ChannelMode mode() const;
    // The project item a take is for: the selected exclusive project in a window that loads
    // them (in its exclusive mode), else the selected project.
    QString takeItem() const;
    // The project id of the item chosen for a take, or the keyword of a keyword channel; nothing
    // (after telling the user) when there is none, or when the window went meanwhile.
    QCoro::Task<std::optional<QString>> chosenSubject();
    // The number of a designated request after the channel's checks; nothing (after telling the
    // user) when it does not pass them, or when the window went meanwhile.
    QCoro::Task<std::optional<QString>> designatedNumber(QStringList codes);
    // A search-like request: the status shown, the window held, the search pause, the request.
    QCoro::Task<std::optional<QString>> fetchAfterPause(QString status, ServiceCall call);
    // "正在获取手机号..." with the window held for the designated pause; false when it went.
    QCoro::Task<bool> showTakingStatus();
    // A take or designated request: the window held until the reply; a number that comes after
    // the window went is released at once.
    QCoro::Task<std::optional<QString>> takeRequest(QString subject, ServiceCall call);
    void setStatus(const QString& text);
    void handleTakeReply(const QString& subject, const QString& reply);
    void enterHolding();
    // Polling ends (the SMS, the time-out); the locked controls are freed where the channel says.
    void finishHolding();
    void leaveHolding();
    void setHoldingControlsEnabled(bool enabled);

    // Polling: a loop that starts one poll every poll period while `loop` is not cut.
    struct PollRequest {
        quint64 generation = 0;
        QString number;
        ServiceCall call;
    };
    void startPolling();
    void stopPolling();
    QCoro::Task<> pollLoop(platform::Lifeline loop);
    QCoro::Task<> poll(std::shared_ptr<int> running);
    std::optional<PollRequest> pollRequest() const;
    void applyPoll(quint64 generation, const QString& number, const QString& reply);

    const ChannelSpec& m_spec;

    platform::PlaceholderEdit* m_search = nullptr; // the search box, or the keyword box
    QPushButton* m_searchButton = nullptr;         // search, or the keyword help
    QComboBox* m_projects = nullptr;               // null in a keyword channel
    QComboBox* m_exclusive = nullptr;              // only in a window that loads exclusive projects
    QCheckBox* m_ordinaryMode = nullptr;           // only in a window with modes
    QCheckBox* m_exclusiveMode = nullptr;
    ChannelOptionRows* m_options = nullptr;
    QLineEdit* m_number = nullptr;
    QPlainTextEdit* m_status = nullptr;
    QPlainTextEdit* m_notice = nullptr;
    QTimer* m_timeoutTimer = nullptr;

    // The number held: what it was taken for and what the take reply returned. The generation
    // changes whenever the window takes a number or lets go of it, so that a poll made for one
    // number never writes over another; the SMS of a generation is shown once.
    QString m_projectId;
    QString m_pollProjectId;
    QString m_orderId;
    quint64 m_generation = 0;
    quint64 m_receivedGeneration = 0;
    bool m_holding = false;

    bool m_started = false; // the notice has been asked for
    bool m_busy = false;    // a handler runs
    // Cut when polling stops (or the window closes); a new line for every holding.
    platform::Lifeline m_pollLoop{nullptr};
    int m_pollPasses = 0;
    // Shared with the polls, which may end after the window.
    std::shared_ptr<int> m_runningPolls = std::make_shared<int>(0);
};

} // namespace lanque
