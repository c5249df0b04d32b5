// The project catalogue and its search, the favourites, and the send-to numbers of a project.
#include "Endpoints.h"

#include "service/Dispatcher.h"
#include "service/Money.h"
#include "service/ServiceState.h"

#include <QStringList>

#include <algorithm>

namespace lanque::service {
namespace {

// Records separated by "#c+", fields by "#c-": id, name, price, stock, kind, favourite flag.
QString record(const Project& p, const QStringList& favourites)
{
    return QStringList{p.id,
                       p.name,
                       formatCents(p.priceCents),
                       QString::number(p.stock),
                       p.kind,
                       favourites.contains(p.id) ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QStringLiteral("#c-"));
}

// Looks the user up with find, so reading never adds an entry to the map; a user without
// favourites gets an empty list. The result is a copy, separate from the stored list.
QStringList favouritesOf(const ServiceData& data, const QString& user)
{
    const auto it = data.favourites.find(user);
    return it == data.favourites.end() ? QStringList() : it->second;
}

// The pointer leads into data.projects, so use it only inside the locked callback that supplied
// the data. An unknown id gives null, which callers must test.
const Project* findProject(const ServiceData& data, const QString& id)
{
    const auto it =
        std::find_if(data.projects.begin(), data.projects.end(), [&](const Project& p) { return p.id == id; });
    return it == data.projects.end() ? nullptr : &*it;
}

// A search matches a project by its id or by a part of its name; blanks do not count, since
// names hold inner spaces that the client removes before showing them.
bool matches(const Project& p, const QString& search)
{
    // Blanks go from both the search and the name, and case is ignored for the name: "ab c"
    // becomes "abc" and finds "xAB Cd". The id must match whole, so "50" does not find "5001" by
    // its id.
    const QString wanted = QString(search).remove(QLatin1Char(' '));
    // Every string contains the empty string, so without this test a blank search would return the
    // whole catalogue.
    if (wanted.isEmpty())
        return false;
    return p.id == wanted || QString(p.name).remove(QLatin1Char(' ')).contains(wanted, Qt::CaseInsensitive);
}

EndpointReply catalogue(const ServiceRequest& request, ServiceState& state)
{
    const QString kind = request.value(QStringLiteral("lx"));
    const QString search = request.value(QStringLiteral("ss"));
    // "0" lists everything and ignores the search text, "1" applies it; another value is refused
    // before the state is locked.
    if (kind != QLatin1String("0") && kind != QLatin1String("1"))
        return EndpointReply::text(QStringLiteral("参数错误"));
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        // Fetched once and reused for the flag of each record, rather than looked up per project.
        const QStringList favourites = favouritesOf(data, request.userName());
        QStringList records;
        for (const Project& p : data.projects)
            if (kind == QLatin1String("0") || matches(p, search))
                records.append(record(p, favourites));
        return records.join(QStringLiteral("#c+"));
    }));
}

// The user's favourites in the order added; "&l=1" asks for the sending projects only.
EndpointReply favourites(const ServiceRequest& request, ServiceState& state)
{
    // Any value other than "1" lists all favourites.
    const bool sendingOnly = request.value(QStringLiteral("l")) == QLatin1String("1");
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        const QStringList ids = favouritesOf(data, request.userName());
        QStringList records;
        // Ids are stored without project details, so an id that is no longer in the catalogue is
        // skipped here but stays in the list. Passing ids to record makes the favourite flag "1"
        // throughout this reply.
        for (const QString& id : ids)
            if (const Project* p = findProject(data, id); p && (!sendingOnly || p->isSending()))
                records.append(record(*p, ids));
        return records.join(QStringLiteral("#c+"));
    }));
}

EndpointReply addFavourite(const ServiceRequest& request, ServiceState& state)
{
    const QString id = request.value(QStringLiteral("id"));
    return EndpointReply::text(state.locked([&](ServiceData& data) {
        // Tested before the map is touched, so an unknown project leaves no empty entry behind for
        // the user.
        if (!findProject(data, id))
            return QStringLiteral("项目不存在");
        // The first favourite of a user creates the list; the reference makes the append below
        // change the stored one.
        QStringList& list = data.favourites[request.userName()];
        // Keeps each id once in the list, which is why removeFavourite can take out a single match
        // and be done.
        if (list.contains(id))
            return QStringLiteral("您已收藏过该项目");
        list.append(id);
        return QStringLiteral("收藏成功");
    }));
}

// Works on the list alone and does not ask whether the project exists, so a favourite whose
// project has gone can still be removed. For a user with no list this leaves an empty one, which
// reads the same as none.
EndpointReply removeFavourite(const ServiceRequest& request, ServiceState& state)
{
    const QString id = request.value(QStringLiteral("id"));
    return EndpointReply::text(state.locked([&](ServiceData& data) {
        QStringList& list = data.favourites[request.userName()];
        if (!list.removeOne(id))
            return QStringLiteral("您未收藏该项目");
        return QStringLiteral("取消收藏成功");
    }));
}

// One number, or several separated by ",".
EndpointReply sendToNumbers(const ServiceRequest& request, ServiceState& state)
{
    const QString id = request.value(QStringLiteral("id"));
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        const Project* p = findProject(data, id);
        if (!p)
            return QStringLiteral("项目不存在");
        // A project that does not send and a sending project without numbers get the same answer,
        // so the client never receives an empty text for them.
        if (!p->isSending() || p->sendTo.isEmpty())
            return QStringLiteral("该项目无发送号码");
        return p->sendTo.join(QLatin1Char(','));
    }));
}

} // namespace

void registerCatalogueEndpoints(Dispatcher& dispatcher)
{
    // The favourites handlers file their data under request.userName() and do not check it
    // themselves, so they count on Access::SignedIn here.
    dispatcher.add({"/liebiao_xm/", {83}, Access::SignedIn, false, catalogue});
    dispatcher.add({"/xiangmu_ysc/", {83}, Access::SignedIn, false, favourites});
    dispatcher.add({"/xiangmu_shouchan/", {83}, Access::SignedIn, false, addFavourite});
    dispatcher.add({"/xiangmu_qxsc/", {83}, Access::SignedIn, false, removeFavourite});
    dispatcher.add({"/xiangmu__hmcx/", {83}, Access::SignedIn, false, sendToNumbers});
}

} // namespace lanque::service
