#pragma once
#include "cli/Context.h"

#include <QList>

namespace lanque::cli {

// Waits for the codes of `numbers` on the client's polling schedule (the engine's code poller:
// its passes, pauses and 180-second give-up), printing each code as it comes and keeping it in
// the state file. 0 when every number got its code; 2 when one was given up or --timeout ran
// out first (4 when the service answered none of that number's polls); Ctrl-C ends it at once.
QCoro::Task<int> waitForCodes(ContextPtr context, QList<HeldNumber> numbers);

// The same for the result of an SMS sent from `held` to `sendTo` (the send page's result poller).
QCoro::Task<int> waitForSendResult(ContextPtr context, HeldNumber held, QString sendTo);

// A line for the engine's loops: a fresh one for each run, cut also when `parent` is cut, so a
// loop's own stop never cuts the invocation's line.
class ChildLines {
  public:
    explicit ChildLines(platform::Lifeline parent) : m_parent(std::move(parent)) {}
    platform::Lifeline make();

  private:
    platform::Lifeline m_parent;
    std::vector<platform::Lifeline::Subscription> m_watches;
};

// Queues `work` to the event loop: an outcome heard inside a poller's pass must not resume (and
// end) the waiting command while that pass is still on the stack.
void later(QObject* context, std::function<void()> work);

} // namespace lanque::cli
