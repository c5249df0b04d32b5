#include "HttpGet.h"

#include "core/service/RequestUrl.h"
#include "service/DemoData.h"
#include "service/LocalService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace lanque;
using namespace lanque::service;

namespace {

// Qt only reports here what it finds wrong; any report ends the process with a failure.
void failOnQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "Qt: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::_Exit(3);
}

// What lanque-service does, in a process of its own: no Qt application, the service started
// on the main thread, the payment picture served on a server thread, then the service stopped
// and the program gone. Without an application, Qt's main thread is whichever thread first
// needs Qt's thread data, so a Qt object made on a server thread (which ends when the service
// stops) leaves Qt with a main thread that no longer runs, and what Qt keeps for the whole
// process (the image plugins, say) pointing at that thread's freed data, which their
// destructors write into at exit. A Qt application made afterwards on the real main thread is
// where Qt tells ("not created in the main() thread"), every time, where the exit's heap damage
// shows only now and then.
[[noreturn]] void servePictureThenQuit()
{
    qInstallMessageHandler(failOnQtMessage);
    {
        LocalServiceOptions options;
        options.smsDelayMs = -1;
        LocalService service(options);
        if (!service.start())
            std::_Exit(2);
        const QString url =
            requestUrl(service.address(16899), QStringLiteral("/sc/"), {DemoData::DemoUser, DemoData::DemoPassword},
                       {{QStringLiteral("j"), QStringLiteral("10")}});
        const HttpReply picture = httpGet(url);
        if (!picture.ok() || !picture.body.startsWith("\x89PNG"))
            std::_Exit(2);
        service.stop();
    }
    int argc = 1;
    char name[] = "lanque-service";
    char* argv[] = {name, nullptr};
    {
        QCoreApplication application(argc, argv);
    }
    std::exit(0); // static destructors run: the exit must be clean too
}

} // namespace

TEST(ServiceProcess, ServerThreadsLeaveQtItsMainThread)
{
    // A fresh process (not a fork of this one, where Qt may already have its main thread), so
    // that the service's threads are the first to meet Qt, as in the demo program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(servePictureThenQuit(), ::testing::ExitedWithCode(0), "");
}
