/*
 * Performs a service GET for a caller on a worker thread, taking the target from window-thread
 * state first and sending the request afterwards.
 */
#include "ServerGet.h"

#include "platform/WindowThread.h"

#include <optional>

namespace lanque {

namespace {
struct Target {
    QString address;
    Credentials credentials;
};
} // namespace

QString serverGet(QObject* context, ServerAddress address, const QString& path, const RequestKeys& keys, int timeoutMs)
{
    const auto target = ui::onWindowThread<std::optional<Target>>(
        context,
        [address] {
            const CurrentUser& user = currentUser();
            // Address, name and password are copied in one visit to the window thread, so they
            // belong to the same moment.
            return std::optional<Target>(Target{serverTable().*address, {user.userName, user.password}});
        },
        std::nullopt);
    if (!target)
        return {};
    return ui::serviceGet(requestUrl(target->address, path, target->credentials, keys), timeoutMs);
}

} // namespace lanque
