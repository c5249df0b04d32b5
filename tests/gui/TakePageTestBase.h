#pragma once
// The base of the tests that drive the take page of the main window against a misbehaving
// service: the main window with project 1001 as the take page's only project, a number taken
// with the take button, and the page's rows and code poller.
#include "MainWindowTestBase.h"

#include "ui/main/TakePage.h"

namespace lanque::test {

class TakePageTestBase : public MainWindowTestBase {
    Q_OBJECT
  public:
    using MainWindowTestBase::MainWindowTestBase;

  protected:
    TakePage* page() const { return window->takePage(); }
    NumberRowModel* rows() const { return page()->numbers(); }

    // The main window, opened with project 1001 chosen on the take page and no message shown.
    bool open();
    // Takes one number with the take button; true once the take has ended and the button is
    // usable again, within `deadlineMs`.
    bool takeOne(int deadlineMs);
    // Clicks the take button for `count` numbers; the take runs on its worker.
    void startTake(int count);
    // True once the take has ended and the button is usable again, within `deadlineMs`.
    bool waitTakeEnded(int deadlineMs);
    // Waits until the code poller has ended `count` more passes.
    bool waitPollPasses(int count, int deadlineMs);
};

} // namespace lanque::test
