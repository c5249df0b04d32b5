#include "data/ChannelSearch.h"

#include "data/JsonDocument.h"

namespace lanque {

namespace {
// A member as the list shows it: a text decoded from its JSON escapes (so a quoted name shows no
// stray backslashes), anything else as its JSON text; double quotes removed either way.
QString shownMember(const JsonDocument& project, const QString& name)
{
    QString text = project.typeOf(name) == JsonDocument::TextValue ? project.getText(name) : project.toJson(name);
    return text.remove(QLatin1Char('"'));
}
} // namespace

std::optional<QStringList> channelSearchItems(const QString& reply, bool withPrice)
{
    JsonDocument document;
    if (!document.parse(reply))
        return std::nullopt;
    const JsonDocument list = document.getObject(QStringLiteral("list"));
    QStringList items;
    const int count = list.count(QString());
    for (int i = 0; i < count; ++i) {
        const JsonDocument project = list.getItemObject(i, QString());
        const QString id = shownMember(project, QStringLiteral("project_id"));
        const QString name = shownMember(project, QStringLiteral("project_name"));
        const QString head = QStringLiteral("[") + id + QStringLiteral("]《") + name;
        if (withPrice)
            items.append(head + QStringLiteral("》 - {价格}：") + project.toJson(QStringLiteral("price")));
        else
            items.append(head + QStringLiteral("》 "));
    }
    return items;
}

} // namespace lanque
