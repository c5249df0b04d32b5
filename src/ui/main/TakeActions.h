#pragma once
#include "platform/base/Worker.h"
#include "ui/numbers/ListRelease.h"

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

// What the four take buttons do: "获取手机号" starts the batch take (takeNumbersWorker);
// "指定取号", "释放号码" and "号码加黑" run on the window thread. While one of them runs the four
// buttons are disabled, and a click that still comes through (a queued event) does nothing.
class TakeActions : public QObject {
    Q_OBJECT
  public:
    // takeNumbersWorker refuses a count above this.
    static constexpr int MaxCount = 10;
    // The pause after each take request of a batch.
    static constexpr int RequestPauseMs = 500;

    TakeActions(const TakeParts& parts, QObject* parent);
    ~TakeActions() override;

    void takeNumbers();
    void takeDesignatedNumber();
    void releaseAll();
    void blacklistAll();

    bool busy() const { return m_running || m_takeWorker.isRunning(); }
    bool takeWorkerRunning() const { return m_takeWorker.isRunning(); }
    void stopWorkers() { m_takeWorker.stopAndWait(); }

  private:
    void setButtonsEnabled(bool enabled);
    void requestDesignatedNumber();
    void endAll(EndCall endCall);

    // takeNumbersWorker, on its own thread.
    void runBatch();
    void takeBatch();

    TakeParts m_parts;
    bool m_running = false; // a window-thread action is under way
    platform::Worker m_takeWorker;
};

} // namespace lanque
