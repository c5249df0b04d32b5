#include "cli/HeldNumbers.h"

#include "data/FieldFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lanque::cli {

namespace {
const char* const Keys[] = {"order", "number", "project", "takenAt", "code", "sms", "received"};

QString* field(HeldNumber& held, int index)
{
    QString* fields[] = {&held.order, &held.number, &held.project, &held.takenAt,
                         &held.code,  &held.sms,    &held.received};
    return fields[index];
}

QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rule: a relative path is ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/lanque");
}
} // namespace

QString HeldNumbers::filePath()
{
    return stateFolder() + QStringLiteral("/numbers.json");
}

HeldNumbers::HeldNumbers()
{
    QByteArray bytes;
    if (!QFile::exists(filePath()) || !fieldFile::readRetrying(filePath(), bytes))
        return;
    const QJsonArray entries = QJsonDocument::fromJson(bytes).array();
    for (const QJsonValue& value : entries) {
        const QJsonObject object = value.toObject();
        HeldNumber held;
        for (int i = 0; i < int(std::size(Keys)); ++i)
            *field(held, i) = object.value(QLatin1String(Keys[i])).toString();
        if (!held.number.isEmpty())
            m_numbers << held;
    }
}

std::optional<HeldNumber> HeldNumbers::find(const QString& number) const
{
    for (const HeldNumber& held : m_numbers) {
        if (held.number == number)
            return held;
    }
    return std::nullopt;
}

bool HeldNumbers::put(const HeldNumber& held)
{
    bool replaced = false;
    for (HeldNumber& existing : m_numbers) {
        if (existing.number == held.number) {
            existing = held;
            replaced = true;
        }
    }
    if (!replaced)
        m_numbers << held;
    return write();
}

bool HeldNumbers::remove(const QString& number)
{
    const auto removed = m_numbers.removeIf([&number](const HeldNumber& held) { return held.number == number; });
    return removed == 0 || write();
}

bool HeldNumbers::write() const
{
    QJsonArray entries;
    for (HeldNumber held : m_numbers) {
        QJsonObject object;
        for (int i = 0; i < int(std::size(Keys)); ++i)
            object.insert(QLatin1String(Keys[i]), *field(held, i));
        entries.append(object);
    }
    const QString folder = stateFolder();
    // Only the user reads what numbers and orders they hold.
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Indented);
    return fieldFile::replaceRetrying(filePath(), bytes, fieldFile::Retry::Sleep);
}

} // namespace lanque::cli
