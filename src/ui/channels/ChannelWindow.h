#pragma once
#include "core/service/ChannelCalls.h"
#include "platform/base/Worker.h"

#include <QWidget>

#include <optional>

#include <memory>
#include <vector>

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
// with take, designated number, copy and release, and the status box. A number taken enters the
// holding state: the channel's locked controls are disabled, one poll per tick of the poll timer
// runs on a worker of its own, and the SMS or the time-out ends polling. Closing the window stops
// its polls at once and sends nothing.
class ChannelWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ChannelWindow(const ChannelSpec& spec, QWidget* parent = nullptr);
    ~ChannelWindow() override;

    const ChannelSpec& spec() const { return m_spec; }
    // Whether the window polls for a number.
    bool isHolding() const { return m_holding; }
    // Polls whose worker has not ended yet.
    int runningPolls() const;

  Q_SIGNALS:
    // The window asks for another window ("通道2[专属项目]", "国外号[租用]").
    void windowRequested(const QString& windowTitle);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildSubjectRows(QVBoxLayout* layout);
    void buildModeRow(QVBoxLayout* layout);
    void buildExclusiveRows(QVBoxLayout* layout);
    void buildNumberRows(QVBoxLayout* layout);
    void fillSuppliedChoices();

    // The handlers, on the window thread.
    void search();
    void showKeywordHelp();
    void switchMode(ChannelMode mode);
    void loadExclusiveProjects();
    void loadSharedExclusive(const QString& item);
    void take();
    void takeDesignated();
    void release();
    void copyNumber();

    ChannelMode mode() const;
    // The project item a take is for: the selected exclusive project in a window that loads
    // them (in its exclusive mode), else the selected project.
    QString takeItem() const;
    // A request of a handler; nothing when the window was closed meanwhile.
    std::optional<QString> fetch(const ServiceCall& call);
    // The project id of the item chosen for a take, or the keyword of a keyword channel; a null
    // text (after telling the user) when there is none.
    QString chosenSubject();
    // The number of a designated request after the channel's checks; a null text (after telling
    // the user) when it does not pass them.
    QString designatedNumber(const QStringList& codes);
    // A search-like request: the status shown, the window held, the search pause, the request.
    std::optional<QString> fetchAfterPause(const QString& status, const ServiceCall& call);
    void setStatus(const QString& text);
    void handleTakeReply(const QString& subject, const QString& reply);
    void enterHolding();
    // Polling ends (the SMS, the time-out); the locked controls are freed where the channel says.
    void finishHolding();
    void leaveHolding();
    void setHoldingControlsEnabled(bool enabled);

    // Polling: one worker per tick of the poll timer.
    struct PollRequest {
        quint64 generation = 0;
        QString number;
        QString url;
    };
    void startPoll();
    std::optional<PollRequest> pollRequest() const;
    void applyPoll(quint64 generation, const QString& number, const QString& reply);
    void stopPolls();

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
    QTimer* m_pollTimer = nullptr;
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

    std::vector<std::unique_ptr<platform::Worker>> m_polls;
};

} // namespace lanque
