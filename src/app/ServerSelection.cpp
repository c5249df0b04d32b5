#include "ServerSelection.h"

#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "core/service/SignIn.h"
#include "core/text/Gbk.h"
#include "platform/Awaits.h"
#include "platform/base/ServiceCall.h"

#include <QRandomGenerator>
#include <QWidget>

namespace lanque {
namespace {
QString pickHost(const QStringList& candidates)
{
    if (candidates.isEmpty())
        return {};
    return candidates.at(QRandomGenerator::global()->bounded(static_cast<int>(candidates.size())));
}

// One start-up request for the window, the reply as GBK text; nothing when the window went.
QCoro::Task<std::optional<QString>> textFor(QWidget* window, QString url)
{
    const platform::Lifeline line = platform::lifeline(window);
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url);
    if (!reply)
        co_return std::nullopt;
    co_return gbkDecode(*reply);
}
} // namespace

QCoro::Task<bool> selectServer(QWidget* window, QString userName, QString password)
{
    ServerTable& table = serverTable();
    const QStringList defaults = app().defaultHosts;
    const QString hostA = defaults.value(0);
    const QString hostB = defaults.value(1, hostA);
    table.candidates = QStringList{hostA, hostB, hostA};
    table.host = pickHost(table.candidates);

    // The server list comes from the 82 server of the host just picked.
    table.formFixedAddresses(app().portOffset);
    const QString url = calls::serverList().url(table);
    const std::optional<QString> reply = co_await textFor(window, url);
    if (!reply)
        co_return false;
    const QStringList hosts = serverListHosts(*reply);
    if (hosts.isEmpty())
        co_return true;
    ServerTable& chosen = serverTable();
    chosen.candidates = hosts;
    chosen.host = pickHost(hosts);
    co_return co_await probeSignIn(window, userName, password);
}

QCoro::Task<bool> probeSignIn(QWidget* window, QString userName, QString password)
{
    serverTable().formFixedAddresses(app().portOffset);
    // g++ 12 destroys a braced temporary inside a co_await expression twice: the URL is made
    // beforehand.
    const QString url = calls::signIn().url(serverTable(), Credentials{userName, password});
    const std::optional<QString> reply = co_await textFor(window, url);
    if (!reply)
        co_return false;
    applyProbeReply(serverTable(), currentUser(), *reply);
    co_return true;
}

QCoro::Task<std::optional<bool>> useBackupAddress(QWidget* window, QString userName, QString password)
{
    // The file holds the host alone; a line break after it is not part of the host.
    const QString url = calls::backupAddressUrl(app().siteHost);
    const std::optional<QString> file = co_await textFor(window, url);
    if (!file)
        co_return std::nullopt;
    const QString host = file->trimmed();
    if (host.isEmpty())
        co_return false;
    serverTable().host = host;
    const auto probed = co_await probeSignIn(window, userName, password);
    if (!probed)
        co_return std::nullopt;
    co_return true;
}

} // namespace lanque
