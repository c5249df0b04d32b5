/*
 * Rebuilds a region combo box from scratch, giving each entry its list index plus one as item
 * value, because 0 belongs to the default entry.
 */
#include "RegionChooser.h"

#include "core/service/RegionList.h"
#include "platform/Controls.h"

#include <QComboBox>

namespace lanque {

void fillRegionChooser(QComboBox* chooser)
{
    chooser->clear();
    platform::addItem(chooser, DefaultRegion, 0);
    const QStringList& entries = regionEntries();
    for (int i = 0; i < entries.size(); ++i)
        platform::addItem(chooser, entries[i], i + 1);
    chooser->setCurrentIndex(0);
}

} // namespace lanque
