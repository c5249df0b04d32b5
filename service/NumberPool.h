#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <random>

namespace lanque::service {

// Mainland mobile numbers: which prefixes an operator and card type have, which province and
// operator a number belongs to, and drawing a fresh number that meets a take's options.
class NumberPool {
  public:
    // The take's option values: operator "" (any), "1" 移动, "2" 联通, "3" 电信; card "" (any),
    // "1" virtual, "2" real. Empty for a value the service does not know.
    static std::optional<QStringList> prefixes(const QString& operatorValue, const QString& cardValue);

    // "中国移动", "中国联通", "中国电信" by the number's prefix; empty when unknown.
    static QString operatorName(const QString& number);

    // Eleven digits beginning with a prefix the service hands out or the client accepts.
    static bool isMobileNumber(const QString& number);

    // The regions a take may ask for (the client's region list, without its repeat).
    static const QStringList& regions();

    // The province of a number the service never handed out: a fixed function of its digits.
    static QString provinceOf(const QString& number);

    // Draws a number with one of `prefixes` that starts with none of `excludedPrefixes` and that
    // `usable` accepts. Empty when none was found in a bounded number of draws.
    static QString draw(std::mt19937& random, const QStringList& prefixes, const QStringList& excludedPrefixes,
                        const std::function<bool(const QString&)>& usable);
};

} // namespace lanque::service
