#include "engine/RememberedUser.h"

#include "core/Globals.h"
#include "core/text/Text.h"
#include "data/RecordStore.h"
#include "platform/base/Keyring.h"

namespace lanque {
namespace {
const QString DatabaseName = QStringLiteral("岚雀用户端设置");
const QString Table = QStringLiteral("商户信息");
const QString Identifier = QStringLiteral("用户");
const QString Field = QStringLiteral("用户");

// The client's database and tables, created when missing (an existing one is left as it is).
void createUserStore()
{
    QString error;
    RecordStore store;
    store.createDatabase(app().storeFolder, DatabaseName, error);
    for (const char16_t* table : {u"归属地", u"用户", u"标识", u"商户信息"})
        store.createTable(QString::fromUtf16(table), error);
}
} // namespace

QCoro::Task<std::optional<RememberedUser>> loadRememberedUser(platform::Lifeline line)
{
    RememberedUser user;
    bool fromOlderStore = false;
    {
        QString error;
        createUserStore();
        RecordStore store;
        store.openDatabase(app().storeFolder, DatabaseName);
        QString value;
        store.readText(Table, Identifier, Field, value, error);
        if (value.isEmpty())
            co_return user;
        const Fields fields(value);
        if (fields.count() < 2)
            co_return user;
        user.userName = fields.at(1);
        user.password = fields.at(2);
        // A store written by an older client holds the password itself: it moves to the secret
        // store now and leaves the file at once (the write replaces the file, so the old value
        // is not left behind in it). Without a secret store it is forgotten rather than kept in
        // clear; this start still uses it.
        fromOlderStore = !user.password.isEmpty();
        if (fromOlderStore)
            store.writeText(Table, Identifier, Field, user.userName + QStringLiteral("|"), error);
    }
    if (user.userName.isEmpty())
        co_return user;
    if (fromOlderStore) {
        const auto written = co_await platform::keyring::writePassword(line, user.userName, user.password);
        if (!written)
            co_return std::nullopt;
        co_return user;
    }
    const std::optional<platform::keyring::Answer> stored =
        co_await platform::keyring::readPassword(line, user.userName);
    if (!stored)
        co_return std::nullopt;
    user.password = stored->secret;
    co_return user;
}

QCoro::Task<bool> rememberUser(platform::Lifeline line, QString userName, QString password)
{
    // The command line may sign in before the client ever ran here.
    createUserStore();
    {
        RecordStore store;
        if (!store.openDatabase(app().storeFolder, DatabaseName))
            co_return line.alive();
        QString error;
        store.writeText(Table, Identifier, Field, userName + QStringLiteral("|"), error);
    }
    co_return (co_await platform::keyring::writePassword(line, userName, password)).has_value();
}

} // namespace lanque

namespace lanque {

QCoro::Task<bool> forgetUser(platform::Lifeline line, QString userName)
{
    {
        RecordStore store;
        if (store.openDatabase(app().storeFolder, DatabaseName)) {
            QString error;
            store.writeText(Table, Identifier, Field, QString(), error);
        }
    }
    if (userName.isEmpty())
        co_return line.alive();
    co_return (co_await platform::keyring::deletePassword(line, userName)).has_value();
}

} // namespace lanque
