#pragma once
#include <QIcon>
#include <QPixmap>

class QApplication;

namespace lanque::platform {

// The client's one look: a style with the skin's colours and font, and a logo kept among the
// program's resources. Applied once at start, it gives every window the same appearance.
void applySkin(QApplication& app);
QPixmap logo(int size);
QIcon appIcon();

} // namespace lanque::platform
