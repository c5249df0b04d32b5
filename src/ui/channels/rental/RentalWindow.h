#pragma once
#include "platform/base/Async.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace lanque {

namespace platform {
class ReportView;
}

class RentDialog;
class RentalRecordsWindow;
class RentalSmsRecordsWindow;
class ApplicationRecordsWindow;

// Window "国外号[租用]": the user's rented foreign numbers and the SMS that reach the one chosen.
// Fetching (caption "停止获取") asks for the number's SMS at once and then every 5 seconds while
// the window stays usable; a period that ends while a fetch still waits starts none, and a reply
// that comes after fetching stopped or moved to another number is dropped. The window opens the rent dialog and the
// records windows beside it.
class RentalWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int FetchPeriodMs = 5000;
    static inline const QString Title = QStringLiteral("国外号[租用]");

    explicit RentalWindow(QWidget* parent = nullptr);
    ~RentalWindow() override;

    bool isFetching() const { return m_fetching; }
    // Whether the SMS are fetched every period (fetching a number, not only the caption).
    bool fetchScheduled() const { return m_fetchLine.alive(); }
    bool fetchRunning() const { return *m_fetchWaiting > 0; }
    // The SMS fetches started since the window opened.
    int fetchesStarted() const { return m_fetchesStarted; }

  Q_SIGNALS:
    // The rented-number list and the rental notice have been fetched.
    void created();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QHBoxLayout* buildTopRow();
    QCoro::Task<> start();
    // Rebuilds the rented-number list; false when the window went away meanwhile.
    QCoro::Task<bool> loadNumbers();
    void toggleFetching();
    void numberChosen(int index);
    void stopFetching();
    // Fetches at once and then every period until `line` is cut. A reply applies only while its
    // line is alive: every stop cuts it, so a fetch from before a stop (or a restart) is dropped.
    QCoro::Task<> fetchLoop(platform::Lifeline line);
    void applySms(const QString& reply);
    void copyNumber();
    void setStatus(const QString& text);
    // Opens a window of the kind beside this one, or brings the open one to the front; the window
    // when it was opened now.
    template <class W> W* openBeside(QPointer<W>& window);

    QComboBox* m_numbers = nullptr;
    QPushButton* m_fetchButton = nullptr;
    platform::ReportView* m_sms = nullptr;
    QLineEdit* m_status = nullptr;

    bool m_fetching = false;
    QString m_rentalNumber;
    QString m_fetchItem; // the item chosen when fetching started
    int m_fetchesStarted = 0;
    // Cut when fetching stops or the window closes; a new line for every start.
    platform::Lifeline m_fetchLine{nullptr};
    // Cut when the window closes or goes: what the rent dialog's follow-up asks first.
    platform::Lifeline m_open;
    // Shared with the fetch, which may end after the window.
    std::shared_ptr<int> m_fetchWaiting = std::make_shared<int>(0);

    QPointer<RentDialog> m_rentDialog;
    QPointer<RentalRecordsWindow> m_records;
    QPointer<RentalSmsRecordsWindow> m_smsRecords;
    QPointer<ApplicationRecordsWindow> m_applications;
};

} // namespace lanque
