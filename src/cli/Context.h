#pragma once
#include "cli/CliOptions.h"
#include "cli/HeldNumbers.h"
#include "cli/Output.h"
#include "platform/base/Async.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace lanque::cli {

// The messages of the command line that are not the service's.
namespace text {
inline const QString NoAnswer = QStringLiteral("服务器未响应，请稍后再试");
inline const QString NotSignedIn = QStringLiteral("未登录：请先运行 lanque sign-in 用户名");
inline const QString NotHeld = QStringLiteral("本机没有占用号码 %1");
} // namespace text

// One invocation: its options, its output, the held numbers and the line of its awaits, which
// Ctrl-C cuts.
struct Context {
    explicit Context(CliOptions parsed) : options(std::move(parsed)), out(options.json) {}

    CliOptions options;
    Output out;
    HeldNumbers held;
    platform::Lifeline line;
    bool interrupted = false;
    // The timing seam's speed-up for the test harness (LANQUE_TEST_SPEED_UP), 1 in production.
    double speedUp = 1;
    // The numbers this invocation took or waits for: what Ctrl-C names (or releases).
    QStringList inHand;
};
using ContextPtr = std::shared_ptr<Context>;

// Runs the command; its exit code.
QCoro::Task<int> runCommand(ContextPtr context);

// A service reply that a command cannot go on with: the exit code (after saying why) when the
// wait was interrupted (no reply) or nothing came back (an empty one); nothing for a reply.
std::optional<int> missingReply(const std::optional<QString>& reply);

// Signs in with the remembered user; 0, or the exit code after saying why not.
QCoro::Task<int> signInRemembered(ContextPtr context);

// The number commands (NumberCommands.cpp).
QCoro::Task<int> takeCommand(ContextPtr context);
QCoro::Task<int> waitCommand(ContextPtr context);
QCoro::Task<int> endCommand(ContextPtr context);
QCoro::Task<int> reuseCommand(ContextPtr context);
QCoro::Task<int> sendCommand(ContextPtr context);
QCoro::Task<int> heldCommand(ContextPtr context);

// After Ctrl-C: says which numbers are still held, or releases them with --release-on-exit.
QCoro::Task<int> endInterrupted(ContextPtr context);

} // namespace lanque::cli
