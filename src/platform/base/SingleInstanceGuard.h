#pragma once
#include <QString>

namespace lanque::platform {

// Claims a name for this user's session: a lock file in the runtime folder, held by an advisory
// lock that the system releases when the process ends (so a crash leaves no stale claim).
class SingleInstanceGuard {
  public:
    SingleInstanceGuard() = default;
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True when this process now holds the name; false when another process holds it.
    bool claim(const QString& name);
    void release();
    bool held() const { return m_fd >= 0; }
    // The lock file in $XDG_RUNTIME_DIR, else in this user's private folder of the temporary
    // folder; empty when that folder is not this user's alone.
    static QString lockFilePath(const QString& name);

  private:
    int m_fd = -1;
};

} // namespace lanque::platform
