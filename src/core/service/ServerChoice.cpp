/*
 * Turns a port list into numbered chooser items, finds the item that matches the current server,
 * and joins a host and port back into a server text.
 */
#include "ServerChoice.h"

#include "core/text/Text.h"
#include "core/text/WholeNumber.h"

namespace lanque {

QList<ServerChoice> serverChoices(const QStringList& ports)
{
    QList<ServerChoice> choices;
    for (const QString& port : ports) {
        if (port.isEmpty())
            continue;
        // The number comes from the items made so far, so skipped empty ports leave no gap: "81",
        // "", "82" give items 1 and 2.
        choices.append({QString::number(choices.size() + 1) + QStringLiteral("号服务器"), wholeNumber(port)});
    }
    return choices;
}

int selectedServerChoice(const QList<ServerChoice>& choices, const QString& server)
{
    const int port = wholeNumber(Fields(server, QStringLiteral(":")).at(2));
    int selected = -1;
    // The loop runs on after a match, which is what makes the last of several equal ports win.
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].port == port)
            selected = i;
    return selected;
}

QString chosenServer(const QString& host, int port)
{
    return host + QLatin1Char(':') + QString::number(port);
}

} // namespace lanque
