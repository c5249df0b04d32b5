/*
 * Supplies the fixed region names, whose order is part of their meaning because positions serve as
 * item values.
 */
#include "RegionList.h"

namespace lanque {

const QStringList& regionEntries()
{
    // Built once, on the first call, and shared afterwards. Index 0 is item value 1. Looking up 辽宁
    // by text finds index 9, not 16, so a value can't be recovered from that name.
    static const QStringList entries{
        QStringLiteral("北京"), QStringLiteral("上海"),   QStringLiteral("天津"), QStringLiteral("山东"),
        QStringLiteral("福建"), QStringLiteral("安徽"),   QStringLiteral("宁夏"), QStringLiteral("湖北"),
        QStringLiteral("河北"), QStringLiteral("辽宁"),   QStringLiteral("湖南"), QStringLiteral("四川"),
        QStringLiteral("山西"), QStringLiteral("陕西"),   QStringLiteral("江苏"), QStringLiteral("内蒙"),
        QStringLiteral("辽宁"), QStringLiteral("吉林"),   QStringLiteral("甘肃"), QStringLiteral("江西"),
        QStringLiteral("河南"), QStringLiteral("云南"),   QStringLiteral("广西"), QStringLiteral("重庆"),
        QStringLiteral("西藏"), QStringLiteral("海南"),   QStringLiteral("广东"), QStringLiteral("浙江"),
        QStringLiteral("贵州"), QStringLiteral("黑龙江"), QStringLiteral("新疆"), QStringLiteral("澳门"),
        QStringLiteral("香港")};
    return entries;
}

} // namespace lanque
