/*
 * Derives the project's id and chosen state from projectItem through ProjectItem, and gathers the
 * options for a request.
 */
#include "TakeOptions.h"

#include "ProjectItem.h"

namespace lanque {

QString TakeOptions::projectId() const
{
    return ProjectItem::id(projectItem);
}

bool TakeOptions::projectChosen() const
{
    return ProjectItem::isChosen(projectItem);
}

RequestKeys TakeOptions::requestKeys() const
{
    // Sends the id that projectId() derives, not projectItem itself.
    return {{QStringLiteral("id"), projectId()}, {QStringLiteral("operator"), operatorValue},
            {QStringLiteral("region"), region},  {QStringLiteral("card"), card},
            {QStringLiteral("loop"), loop},      {QStringLiteral("filter"), filter}};
}

} // namespace lanque
