#pragma once
#include <QHeaderView>

namespace lanque::platform {

// The column header of the client's lists, as the one a tree view makes for itself, except that
// it measures its titles in the font they are drawn in. Qt sizes every section as if its title
// were bold (for highlighted sections, which these lists never show); with CJK titles that loads
// the bold CJK face, several megabytes, only to measure.
class ReportHeader : public QHeaderView {
  public:
    explicit ReportHeader(QWidget* parent);

  protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace lanque::platform
