#pragma once
#include <QString>

namespace lanque {

// The process-wide cookie store of cookie mode 2, keyed by the host of a URL. Safe across threads.
namespace cookieStore {
void set(const QString& url, const QString& name, const QString& value);
// "a=1; b=2" for the URL's host, in the order the cookies were first stored; empty when none.
QString cookiesFor(const QString& url);
void clear();
} // namespace cookieStore

} // namespace lanque
