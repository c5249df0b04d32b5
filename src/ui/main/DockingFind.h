#pragma once
#include <QString>

namespace lanque {

namespace platform {
class ReportView;
}

// The keyword find of the two docking lists over their column "项目名称", case ignored, and
// `findCursor`: the row where the last find in either list stopped. Both docking pages share one
// DockingFind (the main window's); the cursor starts at 0 and no reload resets it.
class DockingFind {
  public:
    int cursor() const { return m_cursor; }

    // From the first row down ("关键字查找").
    void first(platform::ReportView* list, const QString& keyword);
    // The cursor moves one row down (up) first, then the search runs from there to the last
    // (first) row without wrapping; when nothing is found the moved cursor stays.
    void next(platform::ReportView* list, const QString& keyword);
    void previous(platform::ReportView* list, const QString& keyword);

  private:
    void search(platform::ReportView* list, const QString& keyword, int from, int step);

    int m_cursor = 0;
};

} // namespace lanque
