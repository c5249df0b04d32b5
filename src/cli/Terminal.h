#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSocketNotifier;

namespace lanque::cli {

// The password for a sign-in: from the terminal without echo, or the first line of stdin with
// --password-stdin. Nothing when none could be read (no terminal, end of input, Ctrl-C).
std::optional<QString> readPassword(bool fromStdin);

// Ctrl-C (SIGINT, and SIGTERM) as an event of the event loop: the signal handler only writes a
// byte to a pipe, and `interrupted` runs on the loop's thread when it is read.
class InterruptWatch : public QObject {
  public:
    explicit InterruptWatch(std::function<void()> interrupted, QObject* parent = nullptr);
    ~InterruptWatch() override;

  private:
    std::function<void()> m_interrupted;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace lanque::cli
