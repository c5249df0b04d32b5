#pragma once
#include <QStringList>

namespace lanque {

// The entries of the region choosers after "默认" (item value 0); entry i has item value i.
// 辽宁 stands twice, as the 10th and the 17th entry, as the service's list has it. Requests send
// the entry's text.
const QStringList& regionEntries();

inline const QString DefaultRegion = QStringLiteral("默认");

} // namespace lanque
