#pragma once
#include <QMutex>

namespace lanque {

// The one process-wide lock of the record store, shared by every RecordStore: the add operations
// hold it from before their read until after their write.
QMutex& storeLock();

} // namespace lanque
