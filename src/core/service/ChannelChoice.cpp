/*
 * Maps the text picked in a chooser to what it selects: a window title for the take page, a server
 * address for the records page. Each chooser has its own item list, so a channel added to one does
 * not appear in the other. Lookups compare the whole text exactly and end in an empty title or a
 * null address when nothing matches.
 */
#include "ChannelChoice.h"

#include <QList>
#include <QPair>

namespace lanque::channelChoice {

namespace {
// Row order is the chooser's order. Text and title can differ: "通道5" opens the window titled
// "国内号".
const QList<QPair<QString, QString>>& windows()
{
    static const QList<QPair<QString, QString>> table{
        {QStringLiteral("默认"), QString()},
        {QStringLiteral("通道2"), QStringLiteral("通道2")},
        {QStringLiteral("通道3"), QStringLiteral("通道3")},
        {QStringLiteral("通道4"), QStringLiteral("通道4")},
        {QStringLiteral("通道5"), QStringLiteral("国内号")},
        {QStringLiteral("通道6"), QStringLiteral("通道6")},
        {QStringLiteral("国外号"), QStringLiteral("国外号")},
    };
    return table;
}
} // namespace

const QStringList& channelItems()
{
    // Derived from windows(), so the chooser and the title lookup cannot drift apart.
    static const QStringList items = [] {
        QStringList out;
        for (const auto& entry : windows())
            out << entry.first;
        return out;
    }();
    return items;
}

QString windowTitle(const QString& item)
{
    for (const auto& entry : windows())
        if (entry.first == item)
            return entry.second;
    return {};
}

const QStringList& recordsChannelItems()
{
    static const QStringList items{QStringLiteral("通道1"), QStringLiteral("通道2"), QStringLiteral("通道3"),
                                   QStringLiteral("通道4"), QStringLiteral("通道5"), QStringLiteral("通道6"),
                                   QStringLiteral("国外号")};
    return items;
}

ServerAddress recordsChannelServer(const QString& item)
{
    static const QList<QPair<QString, ServerAddress>> servers{
        {QStringLiteral("通道2"), &ServerTable::addr18906}, {QStringLiteral("通道3"), &ServerTable::addr18902},
        {QStringLiteral("通道4"), &ServerTable::addr18903}, {QStringLiteral("通道5"), &ServerTable::addr18905},
        {QStringLiteral("通道6"), &ServerTable::addr18907}, {QStringLiteral("国外号"), &ServerTable::addr19001}};
    for (const auto& [text, server] : servers)
        if (text == item)
            return server;
    return nullptr;
}

} // namespace lanque::channelChoice
