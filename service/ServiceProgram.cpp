/*
 * Blocks the stop signals, starts the service, reports how to reach it on stdout, then sleeps
 * until a signal comes.
 */
#include "ServiceProgram.h"

#include "DemoData.h"
#include "LocalService.h"

#include <cstdio>
#include <pthread.h>

namespace lanque::service {

ServiceProgram::ServiceProgram(const char* name) : m_name(name)
{
    sigemptyset(&m_stopSignals);
    sigaddset(&m_stopSignals, SIGINT);
    sigaddset(&m_stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &m_stopSignals, nullptr);
}

int ServiceProgram::serve(LocalService& service)
{
    QString error;
    if (!service.start(&error)) {
        std::fprintf(stderr, "%s: %s\n", m_name, qPrintable(error));
        return 1;
    }
    std::printf("offset %d\nuser %s %s\n", service.portOffset(), qPrintable(DemoData::DemoUser),
                qPrintable(DemoData::DemoPassword));
    // Stdout to a pipe is buffered in full, so a waiting script would see nothing without this
    // flush.
    std::fflush(stdout);

    int received = 0;
    sigwait(&m_stopSignals, &received);
    service.stop();
    return 0;
}

} // namespace lanque::service
