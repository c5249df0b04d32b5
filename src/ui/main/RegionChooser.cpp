#include "RegionChooser.h"

#include "core/RegionList.h"
#include "platform/Controls.h"

#include <QComboBox>

namespace lanque {

void fillRegionChooser(QComboBox* chooser)
{
    chooser->clear();
    ui::addItem(chooser, defaultRegion, 0);
    const QStringList& entries = regionEntries();
    for (int i = 0; i < entries.size(); ++i)
        ui::addItem(chooser, entries[i], i + 1);
    chooser->setCurrentIndex(0);
}

} // namespace lanque
