/*
 * Climbs from a widget to the top of its parent chain and returns the reporter there, creating it
 * on first use.
 */
#include "ui/account/MoneyOutcomes.h"

#include <QWidget>

namespace lanque {

MoneyOutcomes* MoneyOutcomes::of(QWidget* widget)
{
    QWidget* outermost = widget;
    while (outermost->parentWidget())
        outermost = outermost->parentWidget();
    if (auto* existing = outermost->findChild<MoneyOutcomes*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new MoneyOutcomes(outermost);
}

} // namespace lanque
