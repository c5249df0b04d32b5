#include "RememberedUser.h"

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
} // namespace

RememberedUser loadRememberedUser()
{
    QString error;
    {
        RecordStore store;
        store.createDatabase(app().storeFolder, DatabaseName, error);
        for (const char16_t* table : {u"归属地", u"用户", u"标识", u"商户信息"})
            store.createTable(QString::fromUtf16(table), error);
    }
    RecordStore store;
    store.openDatabase(app().storeFolder, DatabaseName);
    QString value;
    store.readText(Table, Identifier, Field, value, error);

    RememberedUser user;
    if (value.isEmpty())
        return user;
    const Fields fields(value);
    if (fields.count() < 2)
        return user;
    user.userName = fields.at(1);
    user.password = fields.at(2);
    if (!user.password.isEmpty()) {
        // A store written by an older client holds the password itself: it moves to the secret
        // store now and leaves the file at once (the write replaces the file, so the old value
        // is not left behind in it). Without a secret store it is forgotten rather than kept in
        // clear; this start still uses it.
        if (!user.userName.isEmpty())
            platform::keyring::writePassword(user.userName, user.password);
        store.writeText(Table, Identifier, Field, user.userName + QStringLiteral("|"), error);
        return user;
    }
    if (!user.userName.isEmpty())
        user.password = platform::keyring::readPassword(user.userName).value_or(QString());
    return user;
}

void rememberUser(const QString& userName, const QString& password)
{
    RecordStore store;
    if (!store.openDatabase(app().storeFolder, DatabaseName))
        return;
    QString error;
    store.writeText(Table, Identifier, Field, userName + QStringLiteral("|"), error);
    platform::keyring::writePassword(userName, password);
}

} // namespace lanque
