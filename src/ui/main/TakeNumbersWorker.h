#pragma once
#include "platform/base/Worker.h"

namespace lanque {

class NumberListView;
class TakeControls;
class TakePage;

// takeNumbersWorker: the batch take of "获取手机号". Refuses a count of 11 or more; otherwise, with
// the four take buttons disabled and a project chosen, ends every listed number, empties the
// designated number and takes `count` numbers, one request after another, listing each number
// taken. A refusal is shown (without "0|") only while the list is empty, and ends the batch.
class TakeNumbersWorker {
  public:
    static constexpr int maxCount = 10;
    // The pause after each take request.
    static constexpr int requestPauseMs = 500;

    // The page, its controls and its list outlive the worker: the page stops it first.
    TakeNumbersWorker(TakePage* page, TakeControls* controls, NumberListView* list);
    void start() { m_worker.start(); }
    void stop() { m_worker.stopAndWait(); }
    bool isRunning() const { return m_worker.isRunning(); }

  private:
    void run();
    void takeNumbers();

    TakePage* m_page;
    TakeControls* m_controls;
    NumberListView* m_list;
    platform::Worker m_worker;
};

} // namespace lanque
