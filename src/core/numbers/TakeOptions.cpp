#include "TakeOptions.h"

#include "core/service/ProjectItem.h"

namespace lanque {

QString TakeOptions::projectId() const
{
    return projectItem::id(projectItem);
}

bool TakeOptions::projectChosen() const
{
    return projectItem::isChosen(projectItem);
}

} // namespace lanque
