#pragma once

class QComboBox;

namespace lanque {

// Fills a region chooser: "默认" (item value 0), then the region entries with item values 1 to
// 33, and selects "默认".
void fillRegionChooser(QComboBox* chooser);

} // namespace lanque
