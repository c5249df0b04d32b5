#pragma once
#include <QString>
#include <QStringList>

namespace lanque::accountSettings {

// The security questions an account may choose, in the order the choosers list them.
const QStringList& securityQuestions();

// The first complaint about the boxes of a settings dialog (blanks already removed), or "" when
// the change may be sent. Lengths count GBK bytes.
QString passwordChangeError(const QString& answer, const QString& newPassword, const QString& confirmation);
QString personalInfoError(const QString& answer, const QString& contactQq, const QString& realName,
                          const QString& alipayAccount);
QString securityChangeError(const QString& currentAnswer, const QString& newAnswer);

// What a successful password change tells the user: the client goes on with the password it
// signed in with until the user signs in again.
QString passwordChanged();

} // namespace lanque::accountSettings
