#include "core/service/AnnouncedVersion.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>

#include <vector>

namespace lanque {
namespace {

// The numbers of a version text; empty when it is no version. Each number has at most nine
// digits, so that it fits and compares as a number.
std::vector<int> versionNumbers(const QString& version)
{
    std::vector<int> numbers;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        if (part.isEmpty() || part.size() > 9)
            return {};
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        numbers.push_back(part.toInt());
    }
    return numbers;
}

} // namespace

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

bool isNewerVersion(const QString& announced, const QString& running)
{
    const std::vector<int> next = versionNumbers(announced);
    const std::vector<int> now = versionNumbers(running);
    if (next.empty() || now.empty())
        return false;
    for (std::size_t i = 0; i < std::max(next.size(), now.size()); ++i) {
        const int a = i < next.size() ? next[i] : 0;
        const int b = i < now.size() ? now[i] : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

QByteArray updateSignedBytes(const QString& version, const QByteArray& package)
{
    return QByteArrayLiteral("lanque-update\n") + version.toUtf8() + '\n' +
           QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
}

} // namespace lanque
