/*
 * Tells whether a row still waits for its code and gives the text of each table column.
 */
#include "core/numbers/NumberRow.h"

namespace lanque {

bool NumberRow::waitsForCode() const
{
    // Searches within the state, so a marker counts even with other text around it; an empty state
    // still waits.
    return !state.contains(rowState::Arrived) && !state.contains(rowState::StoppedMarker);
}

QString NumberRow::cell(int column) const
{
    switch (column) {
    case numberColumn::Index:
        return index;
    case numberColumn::Order:
        return order;
    case numberColumn::Number:
        return number;
    case numberColumn::Region:
        return region;
    case numberColumn::Code:
        return code;
    case numberColumn::State:
        return state;
    case numberColumn::Sms:
        return sms;
    case numberColumn::TakenAt:
        return takenAt;
    case numberColumn::ProjectId:
        return projectId;
    // An unknown column gives an empty text.
    default:
        return {};
    }
}

} // namespace lanque
