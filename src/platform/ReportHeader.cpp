/*
 * Asks the widget's style how much room a column title needs, giving it the model's text and this
 * header's own font.
 */
#include "platform/ReportHeader.h"

#include <QStyleOptionHeader>

namespace lanque::platform {

ReportHeader::ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize ReportHeader::sectionSizeFromContents(int logicalIndex) const
{
    // With no model there is no title to measure, so an invalid size is returned.
    if (!model())
        return {};
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    option.fontMetrics = fontMetrics();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

} // namespace lanque::platform
