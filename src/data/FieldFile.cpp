/*
 * Reads and replaces small files that others may be writing at the same moment, hiding short
 * collisions behind bounded retries that block the calling thread.
 */
#include "FieldFile.h"

#include "core/Timing.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QThread>

namespace lanque::fieldFile {

bool readRetrying(const QString& path, QByteArray& bytes)
{
    for (int attempt = 1; attempt <= ReadAttempts; ++attempt) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            if (!bytes.isEmpty())
                return true;
        }
        // No pause follows the last read, so a missing or empty file costs 99 pauses before false
        // is returned.
        if (attempt < ReadAttempts)
            QThread::msleep(static_cast<unsigned long>(timing::scaled(ReadRetryMs)));
    }
    return false;
}

bool replaceRetrying(const QString& path, const QByteArray& bytes, Retry retry)
{
    for (int attempt = 1; attempt <= WriteAttempts; ++attempt) {
        if (retry == Retry::Yield)
            QThread::yieldCurrentThread();
        // Each attempt gets a new QSaveFile. A short write skips commit(), and the destructor then
        // discards the temporary file, leaving the old content in place.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
            return true;
        if (retry == Retry::Sleep && attempt < WriteAttempts)
            QThread::msleep(static_cast<unsigned long>(timing::scaled(WriteRetryMs)));
    }
    return false;
}

void createLevels(const QString& tableFolder, const QString& chain)
{
    QString path = tableFolder;
    const QStringList levels = chain.split(u'/', Qt::SkipEmptyParts);
    for (const QString& level : levels) {
        path += u'/' + level;
        // mkdir() makes a single level, so parents must come first: "9798/99/" gives "9798", then
        // "9798/99". Its result is ignored because it also reports failure for a folder that
        // already exists.
        QDir().mkdir(path);
    }
}

} // namespace lanque::fieldFile
