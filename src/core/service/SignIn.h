#pragma once
#include "core/Globals.h"
#include "core/service/PortPicker.h"
#include "core/text/Text.h"

#include <QString>

namespace lanque {

// A user name may hold only digits, letters (either case), "@" and "." — checked byte by byte on
// its GBK form, so a Chinese character never passes.
bool userNameCharactersValid(const QString& userName);

// The first complaint about the sign-in boxes, or "" when they may be sent.
QString signInInputError(const QString& userName, const QString& password);

// The boxes of the registration window, blanks already removed.
struct RegistrationInput {
    QString userName;
    QString password;
    QString confirmation;
    QString contactQq;
    QString holderName;
    QString alipayAccount;
    QString securityAnswer;
    QString referrer;
};

// The first complaint about a registration, or "" when it may be sent.
QString registrationInputError(const RegistrationInput& input);

// The sign-in reply counts when it contains "|" and has at least 11 fields.
bool signInReplyAccepted(const QString& reply);

// Fields 1, 2, 4 to 9 of an accepted sign-in reply into the user's values.
void fillCurrentUser(CurrentUser& user, const Fields& reply);

// The three dynamic servers from fields 11, 12 and 15 of an accepted sign-in reply: the host with
// one port of each list picked at random, and the lists kept for the server pickers. A reply that
// stops before field 15 leaves the account server as it was.
void fillDynamicServers(ServerTable& table, const Fields& reply, const RandomIndex& random = defaultRandomIndex());

// The sixteen fixed addresses for the table's host, then the dynamic servers from the reply of a
// sign-in with the remembered credentials, when it is answered with 11 fields or more. Returns
// whether the reply was answered so.
bool applyProbeReply(ServerTable& table, CurrentUser& user, const QString& reply,
                     const RandomIndex& random = defaultRandomIndex());

// The three hosts of the server list ("/XL/"), or none when the reply holds no "|". A list with
// fewer than three hosts repeats its hosts so that every candidate is a host of the list.
QStringList serverListHosts(const QString& reply);

// The notice text as it is shown: every "</br>" a line break.
QString noticeText(const QString& notice);

} // namespace lanque
