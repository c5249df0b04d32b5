#pragma once
#include "core/service/ProjectItem.h"

#include <QStringList>

#include <functional>

class QComboBox;
class QWidget;

namespace lanque::projectLists {

// The pause before a project search or a favourites load sends its request.
constexpr int requestPauseMs = 300;

// Empties the list, adds the items and selects the first.
void fill(QComboBox* list, const QStringList& items);

// The project search of the take or send page, on the window thread. Every blank is removed from
// the search text; when nothing remains, "请输入项目ID或关键字" is shown and nothing sent. Else the
// list is emptied, the window disabled, and after the pause the catalogue search's items of the
// page's kind fill the list (or its placeholder), the first selected. Returns true when the list
// was filled: the window is still disabled then, for the caller to finish and enable it. False
// when nothing was searched or the page went away meanwhile.
bool search(QWidget* page, QComboBox* list, const QString& searchText, ProjectListKind kind);

// The favourites loader of the take or send page; runs on the page's worker. Disables the
// window, waits the pause, empties the list, loads the favourites (the send page's with "&l=1")
// and fills the list last record first (or with its placeholder), runs `afterFill` on the
// worker, and enables the window. The two loaders disable and enable the same window, so the
// window is usable again as soon as the first of them ends.
void loadFavourites(QWidget* page, QComboBox* list, ProjectListKind kind, const std::function<void()>& afterFill = {});

} // namespace lanque::projectLists
