#pragma once
#include "ClearNumberList.h"
#include "TakeNumbersWorker.h"

#include <QObject>

namespace lanque {

class NumberListView;
class TakeControls;
class TakePage;

// What the four take buttons do: "获取手机号" starts takeNumbersWorker; "指定取号", "释放号码" and
// "号码加黑" run on the window thread. While one of them runs the four buttons are disabled, and a
// click that still comes through (a queued event) does nothing.
class TakeActions : public QObject {
    Q_OBJECT
  public:
    TakeActions(TakePage* page, TakeControls* controls, NumberListView* list);

    void takeNumbers();
    void takeDesignatedNumber();
    void releaseAll();
    void blacklistAll();

    bool busy() const { return m_running || m_takeWorker.isRunning(); }
    bool takeWorkerRunning() const { return m_takeWorker.isRunning(); }
    void stopWorkers() { m_takeWorker.stop(); }

  private:
    void requestDesignatedNumber();
    void endAll(EndCall endCall);

    TakePage* m_page;
    TakeControls* m_controls;
    NumberListView* m_list;
    bool m_running = false; // a window-thread action is under way
    TakeNumbersWorker m_takeWorker;
};

} // namespace lanque
