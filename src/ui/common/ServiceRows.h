#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace lanque {

namespace platform {
class ReportView;
}

// Rows of service texts in a report list: each cell shows its text cut to shownText, and the row
// keeps the whole text, so that a copy takes what the service sent.
namespace serviceRows {

void append(platform::ReportView* list, const QStringList& cells);
void appendAll(platform::ReportView* list, const QList<QStringList>& rows);
// Replaces a cell's text (shown cut, kept whole).
void setCell(platform::ReportView* list, int row, int column, const QString& text);
// The whole text of a cell; "" outside the list.
QString wholeCell(const platform::ReportView* list, int row, int column);

} // namespace serviceRows
} // namespace lanque
