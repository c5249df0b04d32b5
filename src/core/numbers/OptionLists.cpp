#include "OptionLists.h"

namespace lanque::optionLists {

namespace {
const QString DefaultItem = QStringLiteral("默认");
} // namespace

const QStringList& operatorItems()
{
    static const QStringList items{DefaultItem, QStringLiteral("移动"), QStringLiteral("联通"), QStringLiteral("电信")};
    return items;
}

const QStringList& cardItems()
{
    static const QStringList items{DefaultItem, QStringLiteral("虚拟"), QStringLiteral("实卡")};
    return items;
}

QString positionValue(int index)
{
    return index > 0 ? QString::number(index) : QString();
}

QString regionValue(int index, const QString& itemText)
{
    return index > 0 ? itemText : QString();
}

} // namespace lanque::optionLists
