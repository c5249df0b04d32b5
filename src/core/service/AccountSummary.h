#pragma once
#include "core/Globals.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lanque {

// The account summary of the main window's status bar.
namespace accountSummary {

// The five parts: user, balance, withdrawable amount, client version, service QQ.
constexpr int PartCount = 5;
constexpr int BalancePart = 1;
constexpr int WithdrawablePart = 2;

QStringList statusTexts(const CurrentUser& user, const App& application);
QString balanceText(const QString& balance);
QString withdrawableText(const QString& withdrawable);

struct Refresh {
    QString balance;
    QString withdrawable;
};

// The account refresh reply ("/yh_gx/"): balance "|" withdrawable amount. Nothing for a reply
// without "|" (a message, or nothing at all), which leaves the status bar as it is.
std::optional<Refresh> parseRefresh(const QString& reply);

} // namespace accountSummary
} // namespace lanque
