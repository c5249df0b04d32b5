/*
 * Keeps cookie pairs in lists grouped by lower-cased host, all behind one mutex that set,
 * cookiesFor and clear each hold for their whole run. The host alone is the key, so URLs that
 * differ only in path share their cookies.
 */
#include "CookieStore.h"

#include "UrlParts.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

namespace lanque::cookieStore {
namespace {
struct Store {
    QMutex mutex;
    QMap<QString, QList<QPair<QString, QString>>> byHost;
};

Store& store()
{
    static Store s;
    return s;
}

QString hostKey(const QString& url)
{
    return splitUrl(url).host.toLower();
}
} // namespace

void set(const QString& url, const QString& name, const QString& value)
{
    if (name.isEmpty())
        return;
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    auto& cookies = s.byHost[hostKey(url)];
    for (auto it = cookies.begin(); it != cookies.end(); ++it) {
        if (it->first == name) {
            // An empty value removes the cookie, and a new value keeps its place in the list. The
            // erase invalidates the iterator, so the loop must not go on.
            if (value.isEmpty())
                cookies.erase(it);
            else
                it->second = value;
            return;
        }
    }
    if (!value.isEmpty())
        cookies.append({name, value});
}

QString cookiesFor(const QString& url)
{
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    QStringList pairs;
    // Unlike operator[], value() adds no entry for an unknown host.
    for (const auto& [name, value] : s.byHost.value(hostKey(url)))
        pairs << name + QLatin1Char('=') + value;
    return pairs.join(QStringLiteral("; "));
}

void clear()
{
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    s.byHost.clear();
}

} // namespace lanque::cookieStore
