#include "ServerSelection.h"

#include "core/Globals.h"
#include "core/RequestUrl.h"
#include "core/SignIn.h"
#include "platform/ServiceCall.h"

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

    const QString reply = ui::serviceGet(
        requestUrl(table.host + QLatin1Char(':') + QString::number(82 + app().portOffset), QStringLiteral("/XL/")));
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
    const QString reply =
        ui::serviceGet(requestUrl(table.addr82, QStringLiteral("/sign/"), Credentials{userName, password}));
    applyProbeReply(table, currentUser(), reply);
}

bool useBackupAddress(const QString& userName, const QString& password)
{
    // The file holds the host alone; a line break after it is not part of the host.
    const QString host = ui::serviceGet(QStringLiteral("http://") + app().siteHost + QStringLiteral("/xxb/xl.txt")).trimmed();
    if (host.isEmpty())
        return false;
    serverTable().host = host;
    probeSignIn(userName, password);
    return true;
}

} // namespace lanque
