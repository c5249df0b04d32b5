#include "ui/common/ServerGet.h"

#include "platform/base/ServiceCall.h"
#include "platform/base/WindowThread.h"

#include <optional>

namespace lanque {

QString serverGet(QObject* context, const ServiceCall& call)
{
    const auto url = platform::onWindowThread<std::optional<QString>>(
        context,
        [call] {
            const CurrentUser& user = currentUser();
            return std::optional<QString>(call.url(serverTable(), {user.userName, user.password}));
        },
        std::nullopt);
    if (!url)
        return {};
    return platform::serviceGet(*url, call.timeoutMs);
}

} // namespace lanque
