#pragma once
#include "ui/numbers/ListRelease.h"

#include <QCoro/QCoroTask>
#include <QObject>

class QWidget;

namespace lanque {

class DesignatedTakeBar;
class NumberRowModel;
class ProjectPicker;
class TakeOptionsBar;

// The parts of the take page that its four take buttons act on.
struct TakeParts {
    QWidget* page = nullptr;
    ProjectPicker* picker = nullptr;
    TakeOptionsBar* options = nullptr;
    DesignatedTakeBar* designated = nullptr;
    NumberRowModel* rows = nullptr;
    ListRelease* release = nullptr;
};

// What the four take buttons do: "获取手机号" starts the batch take (takeNumbersWorker),
// "指定取号", "释放号码" and "号码加黑" their own handlers; all of them await the service on the
// window thread, bound to the page. While one of them runs the four buttons are disabled, and a
// click that still comes through does nothing: a double click is one take. The window stays
// usable meanwhile.
class TakeActions : public QObject {
    Q_OBJECT
  public:
    // takeNumbersWorker refuses a count above this.
    static constexpr int MaxCount = 10;
    // The pause after each take request of a batch.
    static constexpr int RequestPauseMs = 500;

    TakeActions(const TakeParts& parts, QObject* parent);

    void takeNumbers();
    void takeDesignatedNumber();
    void releaseAll();
    void blacklistAll();

    bool busy() const { return m_running || m_batchRunning; }
    bool takeWorkerRunning() const { return m_batchRunning; }
    // Ends the batch take at its next await (a number already taken still gets its row).
    void stopWorkers() { ++m_batchStops; }

  private:
    void setButtonsEnabled(bool enabled);

    // The handlers. A step that returns false found the page gone (or its window closed)
    // after an await: everything returns at once then, touching nothing.
    QCoro::Task<> runBatch();
    QCoro::Task<bool> takeBatch(quint64 run);
    QCoro::Task<> designatedTake();
    QCoro::Task<bool> requestDesignatedNumber();
    QCoro::Task<> askBlacklistAll();
    QCoro::Task<bool> endAll(EndCall endCall);

    TakeParts m_parts;
    bool m_running = false;      // a handler other than the batch is under way
    bool m_batchRunning = false; // takeNumbersWorker is under way
    quint64 m_batchStops = 0;
};

} // namespace lanque
