#pragma once
#include <csignal>

namespace lanque::service {

class LocalService;

// The frame of a service program that a script starts and stops (the benchmark's and the soak
// run's, scripts/client-session.sh): SIGINT and SIGTERM are blocked by the constructor, before
// the service's threads start, so that they inherit the blocked signals and the signal reaches
// `serve`.
class ServiceProgram {
  public:
    explicit ServiceProgram(const char* name);

    // Starts `service`, prints "offset N" (the port offset it took) and "user NAME PASSWORD" (the
    // demo user's) once it listens, and runs until SIGINT or SIGTERM. Returns the program's exit
    // status: 1 when the service did not start (said on stderr).
    int serve(LocalService& service);

  private:
    const char* m_name;
    sigset_t m_stopSignals{};
};

} // namespace lanque::service
