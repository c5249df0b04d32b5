#pragma once
#include "core/service/ChannelCalls.h"
#include "platform/base/Worker.h"

#include <QWidget>

#include <optional>

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace lanque {

namespace platform {
class PlaceholderEdit;
}

// What one poll reads of the number the window holds, in one hand-over. The generation changes
// whenever the window takes a number or lets go of it, so that a poll made for one number never
// writes over another.
struct HeldChannelNumber {
    QString pollProjectId;
    QString number;
    QString orderId;
    quint64 generation = 0;
};

// The window of an alternative channel, one design for every channel given as a ChannelSpec:
// the channel's notice, the project search, the option lists, the number box with take,
// designated number, copy and release, and the status box. A number taken enters the holding
// state: the search, project, option and number controls and the take buttons are disabled, one
// poll per tick of the poll timer runs on a worker of its own, and the time-out ends polling.
// Closing the window stops its polls at once and sends nothing.
class ChannelWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ChannelWindow(const ChannelSpec& spec, QWidget* parent = nullptr);
    ~ChannelWindow() override;

    const ChannelSpec& spec() const { return m_spec; }
    bool isHolding() const { return m_holding; }
    // Polls whose worker has not ended yet.
    int runningPolls() const;

  Q_SIGNALS:
    // The window asks for another channel window ("通道2[专属项目]").
    void windowRequested(const QString& windowTitle);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildSearchRows(QVBoxLayout* layout);
    void buildOptionRows(QVBoxLayout* layout);
    void buildNumberRows(QVBoxLayout* layout);
    void fetchNotice();

    // The handlers, on the window thread.
    void search();
    void loadExclusiveProjects();
    void take();
    void takeDesignated();
    void release();
    void copyNumber();

    // The project item a take is for: the selected exclusive project in a window that loads
    // them, else the selected project.
    QString takeItem() const;
    QStringList optionCodes() const;
    QString fetch(const ServiceCall& call) const;
    // The project id of the item chosen for a take; a null text (after telling the user) when
    // none is chosen.
    QString chosenProjectId();
    // A search-like request: the status shown, the window held, the search pause, the request.
    std::optional<QString> fetchAfterPause(const QString& status, const ServiceCall& call);
    void setStatus(const QString& text);
    void handleTakeReply(const QString& projectId, const QString& reply);
    void enterHolding();
    void leaveHolding();
    void setHoldingControlsEnabled(bool enabled);

    // Polling: one worker per tick of the poll timer.
    void startPoll();
    HeldChannelNumber heldNumber() const;
    void applyPoll(quint64 generation, const QString& reply);
    void stopPolls();

    const ChannelSpec& m_spec;

    platform::PlaceholderEdit* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    QComboBox* m_projects = nullptr;
    QComboBox* m_exclusive = nullptr;  // only in a window that loads exclusive projects
    std::vector<QComboBox*> m_options; // in the order of the channel's options
    QLineEdit* m_number = nullptr;
    QPushButton* m_takeButton = nullptr;
    QPushButton* m_designatedButton = nullptr;
    QPlainTextEdit* m_status = nullptr;
    QPlainTextEdit* m_notice = nullptr;
    QTimer* m_pollTimer = nullptr;
    QTimer* m_timeoutTimer = nullptr;

    // The number held: the project it was taken for and what the take reply returned.
    QString m_projectId;
    QString m_pollProjectId;
    QString m_orderId;
    quint64 m_generation = 0;
    bool m_holding = false;

    std::vector<std::unique_ptr<platform::Worker>> m_polls;
};

} // namespace lanque
