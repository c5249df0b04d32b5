#pragma once
#include <QString>
#include <QStringList>

namespace lanque::optionLists {

// The operator and card-type choosers of a take: "默认" first, then the choices. A take sends ""
// for "默认" and the position of the choice otherwise ("1" 移动 ... "3" 电信, "1" 虚拟, "2" 实卡).
const QStringList& operatorItems();
const QStringList& cardItems();
QString positionValue(int index);

// The region chooser sends "" for "默认" (item 0) and the entry's text otherwise.
QString regionValue(int index, const QString& itemText);

} // namespace lanque::optionLists
