/*
 * Signs a user in by running selectServer first and then sending one more sign-in request to the
 * host it left in the shared server table. The outcome starts as NoAnswer, so the early returns
 * that set nothing report that. The user name and password are stored here only after both
 * refusals have been ruled out.
 */
#include "engine/Session.h"

#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "core/service/SignIn.h"
#include "core/text/Gbk.h"
#include "engine/ServerSelection.h"
#include "platform/base/ServiceCall.h"

namespace lanque::engine {

QCoro::Task<SignInOutcome> signIn(platform::Lifeline line, QString userName, QString password)
{
    SignInOutcome outcome;
    bool listed = false;
    const auto selected = co_await selectServer(line, userName, password, &listed);
    if (!selected) {
        outcome.kind = SignInOutcome::Kind::Gone;
        co_return outcome;
    }
    // Without a server list there is no address to sign in at.
    if (!listed)
        co_return outcome;
    const QString url = calls::signIn().url(serverTable(), Credentials{userName, password});
    const std::optional<QByteArray> replyBytes = co_await platform::getBytes(line, url);
    // No value means the line was cut, while an empty reply, tested below, means NoAnswer.
    if (!replyBytes) {
        outcome.kind = SignInOutcome::Kind::Gone;
        co_return outcome;
    }
    const QString reply = gbkDecode(*replyBytes);
    if (reply.isEmpty())
        co_return outcome;
    if (!signInReplyAccepted(reply)) {
        outcome.kind = SignInOutcome::Kind::Refused;
        outcome.text = reply;
        co_return outcome;
    }
    const Fields fields(reply);
    // Index 10 is the eleventh field. The test comes before fillCurrentUser so that a refused
    // account does not fill the user or the dynamic servers from this reply.
    if (fields.at(10) == QStringLiteral("商户")) {
        outcome.kind = SignInOutcome::Kind::Refused;
        outcome.text = QStringLiteral("商户帐号禁止登录客户端");
        co_return outcome;
    }
    CurrentUser& current = currentUser();
    current.userName = userName;
    current.password = password;
    fillCurrentUser(current, fields);
    fillDynamicServers(serverTable(), fields);
    outcome.kind = SignInOutcome::Kind::SignedIn;
    co_return outcome;
}

} // namespace lanque::engine
