#include "StoreFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace lanque {

QString defaultStoreFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

} // namespace lanque
