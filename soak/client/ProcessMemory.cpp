#include "ProcessMemory.h"

#include <QByteArray>
#include <QFile>

namespace lanque::soak {

namespace {
// The kB figure of a "Name:   1234 kB" line.
qint64 kilobytes(const QByteArray& line, const QByteArray& name)
{
    if (!line.startsWith(name))
        return -1;
    QByteArray value = line.mid(name.size()).trimmed();
    if (value.endsWith("kB"))
        value.chop(2);
    bool ok = false;
    const qint64 kb = value.trimmed().toLongLong(&ok);
    return ok ? kb : -1;
}
} // namespace

ProcessMemory processMemory()
{
    ProcessMemory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    // The file is small and generated on read: one read of the whole of it.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (const qint64 kb = kilobytes(line, "VmRSS:"); kb >= 0)
            memory.residentKb = kb;
        else if (const qint64 peak = kilobytes(line, "VmHWM:"); peak >= 0)
            memory.peakKb = peak;
    }
    return memory;
}

} // namespace lanque::soak
