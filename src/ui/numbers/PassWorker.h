#pragma once
#include "core/service/ServiceCalls.h"
#include "platform/base/Worker.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QObject;

namespace lanque {

// A worker that makes passes for the life of its owner: `pass`, then a pause, again and again
// until it is stopped. The passes ended since the start are counted, so that a test can wait for
// whole passes. The pass runs on the worker: it reads through the window thread and hands its
// outcomes back, never touching a widget.
class PassWorker {
  public:
    PassWorker(int passPauseMs, std::function<void()> pass);
    void start() { m_worker.start(); }
    void stop() { m_worker.stopAndWait(); }
    bool isRunning() const { return m_worker.isRunning(); }
    int passes() const { return m_passes.load(); }

  private:
    int m_passPauseMs;
    std::function<void()> m_pass;
    std::atomic<int> m_passes{0};
    platform::Worker m_worker;
};

// The poll step shared by the pollers of held numbers: a pause, then the poll, in the context of
// the page or window that holds the number. Nothing when the worker was asked to stop meanwhile
// (a poll cut short has no reply to show).
constexpr int PollPauseMs = 400;
std::optional<QString> pollOnce(QObject* context, const ServiceCall& poll);

} // namespace lanque
