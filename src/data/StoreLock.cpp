#include "StoreLock.h"

namespace lanque {

QMutex& storeLock()
{
    static QMutex lock;
    return lock;
}

} // namespace lanque
