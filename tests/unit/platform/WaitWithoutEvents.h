#pragma once
// What the toolkit tests share.
#include <atomic>
#include <chrono>
#include <thread>

// Waits for `flag` without processing any event, so that what a worker queued stays queued.
inline bool waitWithoutEvents(const std::atomic<bool>& flag)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
