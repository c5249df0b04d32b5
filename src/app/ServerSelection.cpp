#include "ServerSelection.h"

#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "core/service/SignIn.h"
#include "platform/base/ServiceCall.h"

#include <QRandomGenerator>

namespace lanque {
namespace {
QString pickHost(const QStringList& candidates)
{
    if (candidates.isEmpty())
        return {};
    return candidates.at(QRandomGenerator::global()->bounded(static_cast<int>(candidates.size())));
}
} // namespace

void selectServer(const QString& userName, const QString& password)
{
    ServerTable& table = serverTable();
    const QStringList defaults = app().defaultHosts;
    const QString hostA = defaults.value(0);
    const QString hostB = defaults.value(1, hostA);
    table.candidates = QStringList{hostA, hostB, hostA};
    table.host = pickHost(table.candidates);

    // The server list comes from the 82 server of the host just picked.
    table.formFixedAddresses(app().portOffset);
    const QString reply = platform::serviceGet(calls::serverList().url(table));
    const QStringList hosts = serverListHosts(reply);
    if (hosts.isEmpty())
        return;
    table.candidates = hosts;
    table.host = pickHost(hosts);
    probeSignIn(userName, password);
}

void probeSignIn(const QString& userName, const QString& password)
{
    ServerTable& table = serverTable();
    table.formFixedAddresses(app().portOffset);
    const QString reply = platform::serviceGet(calls::signIn().url(table, Credentials{userName, password}));
    applyProbeReply(table, currentUser(), reply);
}

bool useBackupAddress(const QString& userName, const QString& password)
{
    // The file holds the host alone; a line break after it is not part of the host.
    const QString host = platform::serviceGet(calls::backupAddressUrl(app().siteHost)).trimmed();
    if (host.isEmpty())
        return false;
    serverTable().host = host;
    probeSignIn(userName, password);
    return true;
}

} // namespace lanque
