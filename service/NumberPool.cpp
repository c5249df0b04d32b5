/*
 * Answers questions about mobile numbers from fixed prefix tables. prefixes() turns a take's
 * options into a prefix list, draw() completes one of those to eleven digits, and operatorName()
 * reads the same tables the other way round. isMobileNumber() uses a separate pattern instead, so
 * a prefix added to a table must also be matched there. The tables are built on first use and not
 * changed afterwards; the random generator belongs to the caller.
 */
#include "NumberPool.h"

#include <QRegularExpression>

namespace lanque::service {
namespace {

// Any op other than 1 or 2 gets the telecom list, so callers keep op within 1 to 3.
const QStringList& realPrefixes(int op)
{
    static const QStringList mobile{
        QStringLiteral("134"), QStringLiteral("135"), QStringLiteral("136"), QStringLiteral("137"),
        QStringLiteral("138"), QStringLiteral("139"), QStringLiteral("147"), QStringLiteral("150"),
        QStringLiteral("151"), QStringLiteral("152"), QStringLiteral("157"), QStringLiteral("158"),
        QStringLiteral("159"), QStringLiteral("178"), QStringLiteral("182"), QStringLiteral("183"),
        QStringLiteral("184"), QStringLiteral("187"), QStringLiteral("188"), QStringLiteral("198")};
    static const QStringList unicom{QStringLiteral("130"), QStringLiteral("131"), QStringLiteral("132"),
                                    QStringLiteral("145"), QStringLiteral("155"), QStringLiteral("156"),
                                    QStringLiteral("166"), QStringLiteral("175"), QStringLiteral("176"),
                                    QStringLiteral("185"), QStringLiteral("186")};
    static const QStringList telecom{QStringLiteral("133"), QStringLiteral("149"), QStringLiteral("153"),
                                     QStringLiteral("173"), QStringLiteral("177"), QStringLiteral("180"),
                                     QStringLiteral("181"), QStringLiteral("189"), QStringLiteral("191"),
                                     QStringLiteral("199")};
    return op == 1 ? mobile : op == 2 ? unicom : telecom;
}

// Virtual-operator numbers, by the operator whose network they use.
const QStringList& virtualPrefixes(int op)
{
    static const QStringList mobile{QStringLiteral("165"), QStringLiteral("1703")};
    static const QStringList unicom{QStringLiteral("167"), QStringLiteral("171")};
    static const QStringList telecom{QStringLiteral("162"), QStringLiteral("1700")};
    return op == 1 ? mobile : op == 2 ? unicom : telecom;
}

// The pattern the client checks designated numbers with, written without its comma slips.
const QRegularExpression& mobilePattern()
{
    // Three leading digits and eight more make eleven; a four-digit prefix such as "1703" passes
    // as 170 followed by a 3. The end anchor \z, unlike $, also refuses a trailing line break.
    static const QRegularExpression pattern(
        QStringLiteral("\\A(13[0-9]|14[5-9]|15[0-35-9]|16[2567]|17[0-8]|18[0-9]|19[0-35-9])[0-9]{8}\\z"));
    return pattern;
}

} // namespace

std::optional<QStringList> NumberPool::prefixes(const QString& operatorValue, const QString& cardValue)
{
    QList<int> operators;
    if (operatorValue.isEmpty())
        operators = {1, 2, 3};
    else if (operatorValue == QLatin1String("1") || operatorValue == QLatin1String("2") ||
             operatorValue == QLatin1String("3"))
        operators = {operatorValue.toInt()};
    else
        return std::nullopt;

    // An empty card value sets both flags, so both are false only for an unknown value. That case
    // returns nullopt, not an empty list.
    const bool wantReal = cardValue.isEmpty() || cardValue == QLatin1String("2");
    const bool wantVirtual = cardValue.isEmpty() || cardValue == QLatin1String("1");
    if (!wantReal && !wantVirtual)
        return std::nullopt;

    QStringList result;
    // Operator "1" with card "1" gives 165 and 1703; with an empty card value the 20 real prefixes
    // come before them.
    for (const int op : operators) {
        if (wantReal)
            result += realPrefixes(op);
        if (wantVirtual)
            result += virtualPrefixes(op);
    }
    return result;
}

// A number can pass isMobileNumber() and still have no operator here: one beginning with 1705 fits
// the pattern but is in neither table, so the result is empty.
QString NumberPool::operatorName(const QString& number)
{
    static const QString names[] = {QStringLiteral("中国移动"), QStringLiteral("中国联通"), QStringLiteral("中国电信")};
    // Four-digit virtual prefixes first: "1703" is 移动 although "170" alone says nothing.
    for (int op = 1; op <= 3; ++op)
        for (const QString& prefix : virtualPrefixes(op))
            if (number.startsWith(prefix))
                return names[op - 1];
    for (int op = 1; op <= 3; ++op)
        for (const QString& prefix : realPrefixes(op))
            if (number.startsWith(prefix))
                return names[op - 1];
    return {};
}

bool NumberPool::isMobileNumber(const QString& number)
{
    return mobilePattern().match(number).hasMatch();
}

const QStringList& NumberPool::regions()
{
    static const QStringList list =
        QStringLiteral("北京 上海 天津 山东 福建 安徽 宁夏 湖北 河北 辽宁 湖南 四川 山西 陕西 江苏 内蒙 "
                       "吉林 甘肃 江西 河南 云南 广西 重庆 西藏 海南 广东 浙江 贵州 黑龙江 新疆 澳门 香港")
            .split(QLatin1Char(' '));
    return list;
}

QString NumberPool::provinceOf(const QString& number)
{
    // Only the mainland provinces of the list take part: 澳门 and 香港 have no mainland numbers.
    static const QStringList mainland = regions().mid(0, regions().size() - 2);
    // The four digits after the first three choose the province: with 30 mainland entries, block
    // 0042 gives 42 % 30 = 12, which is 山西. Changing the order or length of regions() therefore
    // moves numbers to other provinces, and the last two entries must stay the ones without
    // mainland numbers.
    const int block = number.mid(3, 4).toInt();
    return mainland.at(block % mainland.size());
}

QString NumberPool::draw(std::mt19937& random, const QStringList& prefixes, const QStringList& excludedPrefixes,
                         const std::function<bool(const QString&)>& usable)
{
    QStringList allowed;
    // Drops the prefixes an exclusion covers whole: excluding "170" removes both "1700" and
    // "1703". A longer exclusion such as "1381" leaves "138" in the list and is dealt with after
    // the draw.
    for (const QString& prefix : prefixes) {
        bool excluded = false;
        for (const QString& ex : excludedPrefixes)
            excluded = excluded || prefix.startsWith(ex);
        if (!excluded)
            allowed.append(prefix);
    }
    // Must come before the distributions, since a range from 0 to -1 is undefined for
    // uniform_int_distribution.
    if (allowed.isEmpty())
        return {};

    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<qsizetype> pick(0, allowed.size() - 1);
    // The bound ends the search when `usable` refuses nearly everything. Each list entry is
    // equally likely, whatever its length.
    for (int attempt = 0; attempt < 200; ++attempt) {
        QString number = allowed.at(pick(random));
        while (number.size() < 11)
            number += QChar(QLatin1Char('0').unicode() + digit(random));
        // Tests the finished number again, because the random digits may have completed an
        // exclusion longer than the prefix. `usable` is asked only about numbers that pass.
        bool excluded = false;
        for (const QString& ex : excludedPrefixes)
            excluded = excluded || number.startsWith(ex);
        if (!excluded && usable(number))
            return number;
    }
    return {};
}

} // namespace lanque::service
