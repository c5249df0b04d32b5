#include "engine/ServerSelection.h"

#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "core/service/SignIn.h"
#include "core/text/Gbk.h"
#include "platform/base/ServiceCall.h"

#include <QRandomGenerator>

namespace lanque::engine {
namespace {
QString pickHost(const QStringList& candidates)
{
    if (candidates.isEmpty())
        return {};
    return candidates.at(QRandomGenerator::global()->bounded(static_cast<int>(candidates.size())));
}

// One start-up request, the reply as GBK text; nothing when the line was cut.
QCoro::Task<std::optional<QString>> textOn(platform::Lifeline line, QString url)
{
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url);
    if (!reply)
        co_return std::nullopt;
    co_return gbkDecode(*reply);
}
} // namespace

QCoro::Task<bool> selectServer(platform::Lifeline line, QString userName, QString password, bool* answered)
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
    const std::optional<QString> reply = co_await textOn(line, url);
    if (!reply)
        co_return false;
    if (answered)
        *answered = !reply->isEmpty();
    const QStringList hosts = serverListHosts(*reply);
    if (hosts.isEmpty())
        co_return true;
    ServerTable& chosen = serverTable();
    chosen.candidates = hosts;
    chosen.host = pickHost(hosts);
    co_return co_await probeSignIn(line, userName, password);
}

QCoro::Task<bool> probeSignIn(platform::Lifeline line, QString userName, QString password, QString* signInReply)
{
    serverTable().formFixedAddresses(app().portOffset);
    // g++ 12 destroys a braced temporary inside a co_await expression twice: the URL is made
    // beforehand.
    const QString url = calls::signIn().url(serverTable(), Credentials{userName, password});
    const std::optional<QString> reply = co_await textOn(line, url);
    if (!reply)
        co_return false;
    applyProbeReply(serverTable(), currentUser(), *reply);
    if (signInReply)
        *signInReply = *reply;
    co_return true;
}

QCoro::Task<std::optional<bool>> useBackupAddress(platform::Lifeline line, QString userName, QString password)
{
    // The file holds the host alone; a line break after it is not part of the host.
    const QString url = calls::backupAddressUrl(app().siteHost);
    const std::optional<QString> file = co_await textOn(line, url);
    if (!file)
        co_return std::nullopt;
    const QString host = file->trimmed();
    if (host.isEmpty())
        co_return false;
    serverTable().host = host;
    const auto probed = co_await probeSignIn(line, userName, password);
    if (!probed)
        co_return std::nullopt;
    co_return true;
}

} // namespace lanque::engine
