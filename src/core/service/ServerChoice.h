#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace lanque {

// One item of the main window's number-server or code-server chooser: "1号服务器", "2号服务器" ...
// with the port as its item value.
struct ServerChoice {
    QString text;
    int port = 0;
};

// The items for a port list, in list order. Empty port texts give no item, so an empty list
// leaves the chooser empty.
QList<ServerChoice> serverChoices(const QStringList& ports);

// The item to select for the current server (host:port): the last item whose port equals the
// server's port read as a whole number; -1 when none does.
int selectedServerChoice(const QList<ServerChoice>& choices, const QString& server);

// The server an item stands for: host ":" port.
QString chosenServer(const QString& host, int port);

} // namespace lanque
