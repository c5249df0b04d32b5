#include "core/service/ChannelCalls.h"

#include "core/text/DateTimeText.h"
#include "core/text/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace lanque {

namespace {
const QString SearchKey = QStringLiteral("ss");

ServiceCall channelCall(const ChannelSpec& spec, const QString& path, RequestKeys keys)
{
    ServiceCall made;
    made.server = spec.server;
    made.path = path;
    made.keys = std::move(keys);
    return made;
}

RequestKeys takeKeys(const ChannelSpec& spec, const QString& project, const QStringList& codes, const QString& number,
                     bool designated, ChannelMode mode)
{
    struct Placed {
        int position;
        QString key;
        QString value;
    };
    QList<Placed> placed;
    if (designated || spec.numberInTake)
        placed.append({spec.numberKeyPosition, spec.numberKey, number});
    // An exclusive project is taken without the options of the ordinary ones.
    for (qsizetype i = 0; mode == ChannelMode::Ordinary && i < spec.options.size(); ++i) {
        const ChannelOption& option = spec.options.at(i);
        if (designated && !option.inDesignated)
            continue;
        placed.append({option.keyPosition, option.key, codes.value(i)});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.position < b.position; });
    RequestKeys keys;
    if (!spec.projectKey.isEmpty())
        keys.append({spec.projectKey, project});
    for (const Placed& key : placed)
        keys.append({key.key, key.value});
    return keys;
}

RequestKeys heldKeys(const HeldKeys& keys, const ChannelHeld& held)
{
    RequestKeys out;
    for (const auto& [key, value] : keys) {
        switch (value) {
        case HeldValue::Project:
            out.append({key, held.projectId});
            break;
        case HeldValue::PollProject:
            out.append({key, held.pollProjectId});
            break;
        case HeldValue::Number:
            out.append({key, held.number});
            break;
        case HeldValue::Order:
            out.append({key, held.orderId});
            break;
        case HeldValue::Keyword:
            out.append({key, held.keyword});
            break;
        }
    }
    return out;
}
} // namespace

namespace channelCalls {

ServiceCall notice(const ChannelSpec& spec)
{
    ServiceCall made;
    made.server = &ServerTable::addr82;
    made.path = spec.noticePath;
    made.signedIn = false;
    return made;
}

ServiceCall search(const ChannelSpec& spec, const QString& keyword)
{
    return channelCall(spec, spec.searchPath, {{SearchKey, keyword}});
}

ServiceCall exclusiveList(const ChannelSpec& spec, const QString& projectId)
{
    return channelCall(spec, spec.exclusiveListPath, {{spec.exclusiveListKey, projectId}});
}

ServiceCall suppliedChoices(const ChannelSpec& spec, const ChannelOption& option)
{
    ServiceCall made = channelCall(spec, option.suppliedBy, {});
    made.signedIn = false;
    return made;
}

ServiceCall take(const ChannelSpec& spec, const QString& project, const QStringList& codes, ChannelMode mode)
{
    const QString& path = mode == ChannelMode::Exclusive ? spec.exclusiveTakePath : spec.takePath;
    return channelCall(spec, path, takeKeys(spec, project, codes, QString(), false, mode));
}

ServiceCall designated(const ChannelSpec& spec, const QString& project, const QStringList& codes, const QString& number,
                       ChannelMode mode)
{
    const QString& ordinary = spec.designatedPath.isEmpty() ? spec.takePath : spec.designatedPath;
    const QString& path = mode == ChannelMode::Exclusive ? spec.exclusiveDesignatedPath : ordinary;
    return channelCall(spec, path, takeKeys(spec, project, codes, number, true, mode));
}

ServiceCall poll(const ChannelSpec& spec, const ChannelHeld& held)
{
    return channelCall(spec, spec.pollPath, heldKeys(spec.pollKeys, held));
}

ServiceCall release(const ChannelSpec& spec, const ChannelHeld& held)
{
    return channelCall(spec, spec.releasePath, heldKeys(spec.releaseKeys, held));
}

} // namespace channelCalls

namespace channelReplies {

bool succeeded(const QString& reply)
{
    return reply.contains(QStringLiteral("获取成功"));
}

std::optional<Taken> taken(TakeReplyForm form, const QString& reply)
{
    if (form == TakeReplyForm::WholeNumber) {
        // The reply is the number itself; a refusal says "ERROR", and anything that is not a
        // number (the empty reply of a failed fetch above all) is no number to hold either.
        static const QRegularExpression number(QStringLiteral("^\\+?[0-9]+$"));
        const QString text = reply.trimmed();
        if (reply.contains(QStringLiteral("ERROR")) || !number.match(text).hasMatch())
            return std::nullopt;
        return Taken{{}, text, {}};
    }
    if (!succeeded(reply))
        return std::nullopt;
    const Fields fields(reply);
    switch (form) {
    case TakeReplyForm::PollProjectNumberOrder:
        if (fields.count() < 4)
            return std::nullopt;
        return Taken{fields.at(2), fields.at(3), fields.at(4)};
    case TakeReplyForm::NumberOrder:
        if (fields.count() < 3)
            return std::nullopt;
        return Taken{{}, fields.at(2), fields.at(3)};
    case TakeReplyForm::Number: {
        const QString number = removeBlanks(fields.at(2));
        if (number.isEmpty())
            return std::nullopt;
        return Taken{{}, number, {}};
    }
    case TakeReplyForm::WholeNumber:
        break;
    }
    return std::nullopt;
}

bool pollReceived(PollSuccess form, const QString& reply, const QString& number)
{
    if (form == PollSuccess::ContainsNumber)
        return !number.isEmpty() && reply.contains(number);
    return succeeded(reply);
}

QString shownPollReply(PollStamp stamp, bool received, const QString& reply, const QDateTime& now)
{
    if (stamp == PollStamp::Every || (stamp == PollStamp::Progress && !received))
        return reply + QLatin1Char('[') + dateTimeText(now) + QLatin1Char(']');
    return reply;
}

bool released(bool needsSuccess, const QString& reply)
{
    return needsSuccess ? reply == QStringLiteral("SUCCESS") : true;
}

QStringList recordItems(const QString& reply)
{
    const QString marker = QStringLiteral("</br>");
    if (!reply.contains(marker))
        return {};
    return splitRecords(reply, marker);
}

std::optional<QStringList> sharedExclusiveItems(const QString& reply)
{
    if (!reply.contains(QStringLiteral("共享商UID")))
        return std::nullopt;
    QStringList items = splitRecords(reply, QStringLiteral("</br>"));
    items.removeAll(QString());
    return items;
}

} // namespace channelReplies

} // namespace lanque
