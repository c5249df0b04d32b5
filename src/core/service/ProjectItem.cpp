/*
 * Builds the item texts of the project lists and reads them back. The item text is the only link
 * to its project: the id is put in brackets at the front and later cut out of that same text, so
 * text() and id() must change together. Search and favourites share one filter and differ in order
 * and placeholder.
 */
#include "ProjectItem.h"

#include "core/text/Text.h"
#include "core/text/WholeNumber.h"

#include <algorithm>

namespace lanque {

namespace projectItem {

QString text(const CatalogueRecord& record, ProjectListKind kind)
{
    QString item = QLatin1Char('[') + record.id() + QLatin1Char(']') + record.name() + QStringLiteral(" - {价格}：") +
                   record.price();
    if (kind == ProjectListKind::Send)
        item += QStringLiteral(" - (发短信)");
    return item;
}

QString id(const QString& itemText)
{
    // The id comes first in the text, so brackets inside a project name do no harm. A favourites
    // placeholder yields the words in its brackets, which are no number.
    return textBetween(itemText, QStringLiteral("["), QStringLiteral("]"));
}

int idNumber(const QString& itemText)
{
    return wholeNumber(id(itemText));
}

bool isChosen(const QString& itemText)
{
    return idNumber(itemText) >= FirstProjectId;
}

} // namespace projectItem

namespace {

bool fits(const CatalogueRecord& record, ProjectListKind kind)
{
    // Both sides are booleans: a sending record fits only the send list, any other only the take
    // list.
    return record.fieldCount() >= 5 && record.isSending() == (kind == ProjectListKind::Send);
}

QStringList listItems(QList<CatalogueRecord> records, ProjectListKind kind, const QString& placeholder)
{
    QStringList items;
    for (const CatalogueRecord& record : records)
        if (fits(record, kind))
            items.append(projectItem::text(record, kind));
    if (items.isEmpty())
        items.append(placeholder);
    return items;
}

} // namespace

QStringList searchListItems(const QString& reply, ProjectListKind kind)
{
    return listItems(parseCatalogueReply(reply), kind,
                     kind == ProjectListKind::Take ? projectItem::NoProjectFound : projectItem::NoSendingFavourites);
}

QStringList favouriteListItems(const QString& reply, ProjectListKind kind)
{
    QList<CatalogueRecord> records = parseCatalogueReply(reply);
    std::reverse(records.begin(), records.end());
    return listItems(records, kind,
                     kind == ProjectListKind::Take ? projectItem::NoReceivingFavourites
                                                   : projectItem::NoSendingFavourites);
}

QStringList sendToNumbers(const QString& reply)
{
    // Splitting an empty text would give one empty number instead of none.
    if (reply.isEmpty())
        return {};
    return reply.split(QLatin1Char(','));
}

} // namespace lanque
