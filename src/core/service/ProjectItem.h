#pragma once
#include "core/service/CatalogueRecord.h"

#include <QString>
#include <QStringList>

namespace lanque {

// The two project lists: the take page's holds receiving projects, the send page's sending ones.
enum class ProjectListKind { Take, Send };

// A project as it stands in those lists: "[" id "]" name " - {价格}：" price, and for a sending
// project " - (发短信)" after it. Besides projects a list may hold one placeholder item, whose id
// reads as 0, so that no project is chosen.
namespace projectItem {

inline const QString NoProjectFound = QStringLiteral("未搜索到相关项目");
inline const QString NoReceivingFavourites = QStringLiteral("您未收藏[短信项目]，可通过关键字或项目ID进行搜索。");
inline const QString NoSendingFavourites = QStringLiteral("您未收藏[发短信项目]，可通过关键字或项目ID进行搜索。");

// A project counts as chosen from this id number up.
constexpr int FirstProjectId = 1000;

QString text(const CatalogueRecord& record, ProjectListKind kind);

// The id text of an item: between its first "[" and the next "]"; "" when either is missing.
// Requests send this text, not the number.
QString id(const QString& itemText);

// The id read as a whole number (0 for a placeholder).
int idNumber(const QString& itemText);

// Whether the item is a project: its id, read as a whole number, is at least 1000.
bool isChosen(const QString& itemText);

} // namespace projectItem

// The items of a project list from a search reply ("/liebiao_xm/", in reply order) or a
// favourites reply ("/xiangmu_ysc/", last record first). Records of at least five fields whose
// kind fits the list become items; when none does, the list holds only its placeholder:
// "未搜索到相关项目" or "您未收藏[发短信项目]..." after a search, "您未收藏[短信项目]..." or
// "您未收藏[发短信项目]..." after a favourites load.
QStringList searchListItems(const QString& reply, ProjectListKind kind);
QStringList favouriteListItems(const QString& reply, ProjectListKind kind);

// The send-to numbers of a sending project ("/xiangmu__hmcx/"): one number, or several separated
// by ",". An empty reply (nothing came back) gives none.
QStringList sendToNumbers(const QString& reply);

} // namespace lanque
