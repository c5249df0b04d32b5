/*
 * Holds the process-wide values and forms the fixed service addresses from a host and a port
 * offset. The accessors build their object on first use and take no lock around later access.
 */
#include "Globals.h"

namespace lanque {

void ServerTable::formFixedAddresses(int portOffset)
{
    // Must follow the order of FixedPorts, here and in fixedAddress, since entries are paired by
    // index. With host "h" and offset 100, addr82 becomes "h:182".
    QString* fields[] = {&addr82,    &addr83,    &addr107,   &addr130,   &addr1780,  &addr38123,
                         &addr16888, &addr16899, &addr16877, &addr16866, &addr18902, &addr18903,
                         &addr18905, &addr19001, &addr18906, &addr18907};
    for (std::size_t i = 0; i < FixedPorts.size(); ++i)
        *fields[i] = host + QLatin1Char(':') + QString::number(FixedPorts[i] + portOffset);
}

QString ServerTable::fixedAddress(int port) const
{
    const QString* fields[] = {&addr82,    &addr83,    &addr107,   &addr130,   &addr1780,  &addr38123,
                               &addr16888, &addr16899, &addr16877, &addr16866, &addr18902, &addr18903,
                               &addr18905, &addr19001, &addr18906, &addr18907};
    // Looks up the port without its offset: 82, not 182. An unknown port gives an empty text.
    for (std::size_t i = 0; i < FixedPorts.size(); ++i)
        if (FixedPorts[i] == port)
            return *fields[i];
    return {};
}

App& app()
{
    static App instance;
    return instance;
}

ServerTable& serverTable()
{
    static ServerTable instance;
    return instance;
}

CurrentUser& currentUser()
{
    static CurrentUser instance;
    return instance;
}

} // namespace lanque
