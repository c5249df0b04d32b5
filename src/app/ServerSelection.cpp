/*
 * Ties the engine's server requests to a window: each function takes the window's lifeline, awaits
 * the engine call on it and hands the result back unchanged.
 */
#include "ServerSelection.h"

#include "engine/ServerSelection.h"
#include "platform/Awaits.h"

#include <QWidget>

namespace lanque {

// The window's line: its close ends the start-up's request at once.

QCoro::Task<bool> selectServer(QWidget* window, QString userName, QString password)
{
    const platform::Lifeline line = platform::lifeline(window);
    const bool selected = co_await engine::selectServer(line, userName, password);
    co_return selected;
}

// The texts are taken by value, because references could dangle while the coroutine is suspended.
QCoro::Task<bool> probeSignIn(QWidget* window, QString userName, QString password)
{
    const platform::Lifeline line = platform::lifeline(window);
    const bool probed = co_await engine::probeSignIn(line, userName, password);
    co_return probed;
}

QCoro::Task<std::optional<bool>> useBackupAddress(QWidget* window, QString userName, QString password)
{
    const platform::Lifeline line = platform::lifeline(window);
    // An empty result differs from false: the sign-in window stops on the first and enables its
    // controls again on the second.
    const std::optional<bool> replaced = co_await engine::useBackupAddress(line, userName, password);
    co_return replaced;
}

} // namespace lanque
