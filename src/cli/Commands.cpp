#include "cli/Context.h"

#include "cli/Terminal.h"
#include "core/Globals.h"
#include "core/Timing.h"
#include "core/service/CatalogueRecord.h"
#include "core/service/ServiceCalls.h"
#include "core/service/SignIn.h"
#include "engine/NumberCalls.h"
#include "engine/RememberedUser.h"
#include "engine/Session.h"
#include "platform/base/Keyring.h"

#include <QHash>

namespace lanque::cli {

namespace {
// What a sign-in outcome means for the command line.
int signInExit(const engine::SignInOutcome& outcome)
{
    switch (outcome.kind) {
    case engine::SignInOutcome::Kind::SignedIn:
        return exitCode::Success;
    case engine::SignInOutcome::Kind::Refused:
        Output::message(outcome.text);
        return exitCode::NotSignedIn;
    case engine::SignInOutcome::Kind::NoAnswer:
        Output::message(text::NoAnswer);
        return exitCode::NoAnswer;
    case engine::SignInOutcome::Kind::Gone:
        break;
    }
    return exitCode::Interrupted;
}

QCoro::Task<int> signInCommand(ContextPtr context)
{
    const QString user = removeBlanks(context->options.arguments.value(0));
    const std::optional<QString> typed = readPassword(context->options.passwordStdin);
    if (!typed) {
        Output::message(QStringLiteral("没有读到密码"));
        co_return exitCode::Usage;
    }
    const QString password = removeBlanks(*typed);
    const QString problem = signInInputError(user, password);
    if (!problem.isEmpty()) {
        Output::message(problem);
        co_return exitCode::Usage;
    }
    const engine::SignInOutcome outcome = co_await engine::signIn(context->line, user, password);
    const int code = signInExit(outcome);
    if (code != exitCode::Success)
        co_return code;
    // The client's own entry: a user remembered here is remembered there, and the other way round.
    const auto remembered = co_await rememberUser(context->line, user, password);
    if (!remembered)
        co_return exitCode::Interrupted;
    // Without a secret store nothing is remembered, and every later command would find no user.
    const std::optional<platform::keyring::Answer> kept = co_await platform::keyring::readPassword(context->line, user);
    if (!kept)
        co_return exitCode::Interrupted;
    if (!kept->succeeded || kept->secret != password) {
        Output::message(QStringLiteral("已登录，但未能把密码存入系统密钥库：以后的命令将无法登录"));
        co_return exitCode::NotSignedIn;
    }
    context->out.result({QStringLiteral("已登录"), user}, {{QStringLiteral("user"), user}});
    co_return exitCode::Success;
}

QCoro::Task<int> signOutCommand(ContextPtr context)
{
    const std::optional<RememberedUser> remembered = co_await loadRememberedUser(context->line);
    if (!remembered)
        co_return exitCode::Interrupted;
    const auto forgotten = co_await forgetUser(context->line, remembered->userName);
    if (!forgotten)
        co_return exitCode::Interrupted;
    context->out.result({QStringLiteral("已退出登录"), remembered->userName},
                        {{QStringLiteral("user"), remembered->userName}});
    co_return exitCode::Success;
}

QCoro::Task<int> balanceCommand(ContextPtr context)
{
    const int signedIn = co_await signInRemembered(context);
    if (signedIn != exitCode::Success)
        co_return signedIn;
    const CurrentUser& user = currentUser();
    context->out.result({user.balance, user.withdrawable}, {{QStringLiteral("user"), user.userName},
                                                            {QStringLiteral("balance"), user.balance},
                                                            {QStringLiteral("withdrawable"), user.withdrawable}});
    co_return exitCode::Success;
}

QCoro::Task<int> projectsCommand(ContextPtr context)
{
    const int signedIn = co_await signInRemembered(context);
    if (signedIn != exitCode::Success)
        co_return signedIn;
    const CliOptions& options = context->options;
    ServiceCall call = calls::catalogue();
    if (options.favourites)
        call = calls::favourites(ProjectListKind::Take);
    else if (!options.search.isEmpty())
        call = calls::projectSearch(options.search);
    const std::optional<QString> reply = co_await serviceTextOn(context->line, call);
    if (const std::optional<int> missing = missingReply(reply))
        co_return *missing;
    const QList<CatalogueRecord> records = parseCatalogueReply(*reply);
    if (records.isEmpty() && !reply->contains(QStringLiteral("#c-"))) {
        // Not a list: the service's message.
        Output::message(*reply);
        co_return exitCode::Refused;
    }
    for (const CatalogueRecord& record : records) {
        if (record.fieldCount() < 5)
            continue;
        const QString kind = record.isSending() ? QStringLiteral("发短信") : QStringLiteral("收短信");
        context->out.result({record.id(), record.name(), record.price(), kind},
                            {{QStringLiteral("id"), record.id()},
                             {QStringLiteral("name"), record.name()},
                             {QStringLiteral("price"), record.price()},
                             {QStringLiteral("kind"), kind}});
    }
    co_return exitCode::Success;
}
} // namespace

std::optional<int> missingReply(const std::optional<QString>& reply)
{
    if (!reply)
        return exitCode::Interrupted;
    if (!reply->isEmpty())
        return std::nullopt;
    Output::message(text::NoAnswer);
    return exitCode::NoAnswer;
}

QCoro::Task<int> signInRemembered(ContextPtr context)
{
    const std::optional<RememberedUser> remembered = co_await loadRememberedUser(context->line);
    if (!remembered)
        co_return exitCode::Interrupted;
    if (remembered->userName.isEmpty() || remembered->password.isEmpty()) {
        Output::message(text::NotSignedIn);
        co_return exitCode::NotSignedIn;
    }
    const engine::SignInOutcome outcome =
        co_await engine::signIn(context->line, remembered->userName, remembered->password);
    // Once signed in, the test harness's speed-up runs every wait of the numbers and the client's
    // clock faster (the give-up after 180 seconds among them); the constants stay as they are and
    // network time-outs are never sped up. Set only now: the secret store's read before it is no
    // wait of the numbers, and a sped-up time-out would cut it short.
    if (context->speedUp > 1)
        timing::setSpeedUp(context->speedUp);
    co_return signInExit(outcome);
}

QCoro::Task<int> runCommand(ContextPtr context)
{
    using Command = QCoro::Task<int> (*)(ContextPtr);
    // "release" and "blacklist" are one command that ends a number either way.
    static const QHash<QString, Command> commands{
        {QStringLiteral("sign-in"), signInCommand},  {QStringLiteral("sign-out"), signOutCommand},
        {QStringLiteral("balance"), balanceCommand}, {QStringLiteral("projects"), projectsCommand},
        {QStringLiteral("take"), takeCommand},       {QStringLiteral("wait"), waitCommand},
        {QStringLiteral("release"), endCommand},     {QStringLiteral("blacklist"), endCommand},
        {QStringLiteral("reuse"), reuseCommand},     {QStringLiteral("send"), sendCommand},
        {QStringLiteral("held"), heldCommand},
    };
    const Command command = commands.value(context->options.command);
    int code = exitCode::Usage;
    if (command)
        code = co_await command(context);
    if (context->interrupted)
        code = co_await endInterrupted(context);
    co_return code;
}

} // namespace lanque::cli
