#pragma once
#include "core/service/ServiceCalls.h"

#include <QString>

namespace lanque::calls {

// The account settings, on the 82 server; every change carries the current security answer
// as "&w=".
ServiceCall changePassword(const QString& answer, const QString& newPassword); // "/xg_mm/" w p
ServiceCall changePersonalInfo(const QString& answer, const QString& contactQq, const QString& realName,
                               const QString& alipayAccount); // "/xg_zl/" w q z f
ServiceCall changeSecurityQuestion(const QString& answer, const QString& newQuestion,
                                   const QString& newAnswer); // "/xg_aq/" w xt w1

} // namespace lanque::calls
