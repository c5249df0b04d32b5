#pragma once
#include <QString>

namespace lanque {

// The verification code in an SMS: its first run of decimal digits ("" when it has none).
QString codeInSms(const QString& sms);

// The province named by the phone-segment lookup's reply (province:'广东',), or "未知".
QString provinceInLookup(const QString& reply);

} // namespace lanque
