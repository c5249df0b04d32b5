#include "core/service/AnnouncedVersion.h"

namespace lanque {

std::optional<QString> announcedVersion(const QString& versionFile)
{
    const QString word = QStringLiteral("版本号");
    if (!versionFile.contains(word))
        return std::nullopt;
    const QString marker = word + QLatin1Char(':');
    const qsizetype at = versionFile.lastIndexOf(marker);
    if (at < 0)
        return QString();
    QString version = versionFile.mid(at + marker.size());
    while (!version.isEmpty() && (version.back() == QLatin1Char(' ') || version.back() == QLatin1Char('\r') ||
                                  version.back() == QLatin1Char('\n') || version.back() == QLatin1Char('\t')))
        version.chop(1);
    return version;
}

} // namespace lanque
