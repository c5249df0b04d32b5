#include "core/service/ChannelCalls.h"

#include "core/text/Text.h"

#include <algorithm>

namespace lanque {

namespace {
const QString DefaultChoice = QStringLiteral("默认");
const QString ProjectIdKey = QStringLiteral("project_id");
const QString NumberKey = QStringLiteral("phone_num");
const QString SearchKey = QStringLiteral("ss");

QList<QPair<QString, QString>> provinceChoices(bool byCode)
{
    QList<QPair<QString, QString>> choices{{DefaultChoice, QString()}};
    for (const auto& [province, code] : channels::provinceCodes())
        choices.append({province, byCode ? code : province});
    return choices;
}

ChannelOption cardTypeOption()
{
    ChannelOption option;
    option.listName = QStringLiteral("组合框_卡类型_项目列表");
    option.captionName = QStringLiteral("标签1");
    option.caption = QStringLiteral("运营商");
    option.key = QStringLiteral("phonetype");
    option.choices = {{DefaultChoice, QStringLiteral("0")},
                      {QStringLiteral("实卡"), QStringLiteral("2")},
                      {QStringLiteral("虚卡"), QStringLiteral("1")}};
    return option;
}

ChannelOption provinceOption(const QString& captionName, const QString& key, bool byCode)
{
    ChannelOption option;
    option.listName = QStringLiteral("组合框_卡类型_省份");
    option.captionName = captionName;
    option.caption = QStringLiteral("地区");
    option.key = key;
    option.choices = provinceChoices(byCode);
    return option;
}

ChannelSpec channel2Spec()
{
    ChannelSpec spec;
    spec.title = QStringLiteral("通道2");
    spec.width = 482;
    spec.height = 621;
    spec.server = &ServerTable::addr18906;
    spec.noticePath = QStringLiteral("/xm_td2/");
    spec.searchPath = QStringLiteral("/jm_ssxm/");
    spec.takePath = QStringLiteral("/jm_hqhm/");
    spec.pollPath = QStringLiteral("/qm_xm/");
    spec.releasePath = QStringLiteral("/jm_sfhm/");
    // phonetype, phone, then Province; a designated number sends no province.
    ChannelOption province = provinceOption(QStringLiteral("标签2"), QStringLiteral("Province"), true);
    province.keyPosition = 2;
    province.inDesignated = false;
    ChannelOption cardType = cardTypeOption();
    cardType.keyPosition = 0;
    spec.numberKeyPosition = 1;
    spec.options = {province, cardType};
    spec.searchPauseMs = 500;
    spec.takePauseMs = 500;
    spec.designatedPauseMs = 1000;
    spec.exclusiveWindowTitle = QStringLiteral("通道2[专属项目]");
    return spec;
}

ChannelSpec channel6Spec()
{
    ChannelSpec spec = channel2Spec();
    spec.title = QStringLiteral("通道6");
    spec.width = 482;
    spec.height = 580;
    spec.server = &ServerTable::addr18907;
    spec.noticePath = QStringLiteral("/xm_td6/");
    spec.exclusiveWindowTitle.clear();
    // isp, card, area, phone: the province goes by its name.
    ChannelOption area = provinceOption(QStringLiteral("标签2"), QStringLiteral("area"), false);
    area.keyPosition = 2;
    ChannelOption isp;
    isp.listName = QStringLiteral("组合框_卡类型_项目列表");
    isp.captionName = QStringLiteral("标签1");
    isp.caption = QStringLiteral("运营商");
    isp.key = QStringLiteral("isp");
    isp.choices = {{DefaultChoice, QStringLiteral("0")},
                   {QStringLiteral("移动"), QStringLiteral("1")},
                   {QStringLiteral("联通"), QStringLiteral("2")},
                   {QStringLiteral("电信"), QStringLiteral("3")}};
    isp.keyPosition = 0;
    ChannelOption segment;
    segment.listName = QStringLiteral("组合框_号段_项目列表");
    segment.captionName = QStringLiteral("标签4");
    segment.caption = QStringLiteral("号段");
    segment.key = QStringLiteral("card");
    segment.choices = {{DefaultChoice, QStringLiteral("0")},
                       {QStringLiteral("虚拟号段"), QStringLiteral("1")},
                       {QStringLiteral("正常号段"), QStringLiteral("2")}};
    segment.keyPosition = 1;
    spec.numberKeyPosition = 3;
    spec.options = {area, isp, segment};
    spec.searchPauseMs = 1000;
    spec.takePauseMs = 500;
    spec.designatedPauseMs = 1000;
    spec.designatedCheckFirst = true;
    return spec;
}

ChannelSpec channel2ExclusiveSpec()
{
    ChannelSpec spec;
    spec.title = QStringLiteral("通道2[专属项目]");
    spec.width = 610;
    spec.height = 484;
    spec.server = &ServerTable::addr18906;
    spec.searchForm = ChannelSearchForm::Records;
    spec.searchPath = QStringLiteral("/jm_zsssgjz/");
    spec.exclusiveListPath = QStringLiteral("/jm_zsssxm/");
    spec.takePath = QStringLiteral("/jm_zshqhm/");
    spec.pollPath = QStringLiteral("/zsqm_xm/");
    spec.releasePath = QStringLiteral("/zsjm_sfhm/");
    spec.releaseProject = ReleaseProject::Taken;
    // phonetype, phone, Province: the designated number sends the province too.
    ChannelOption province = provinceOption(QStringLiteral("标签5"), QStringLiteral("Province"), true);
    province.keyPosition = 2;
    province.lockedWhileHolding = false;
    ChannelOption cardType = cardTypeOption();
    cardType.keyPosition = 0;
    spec.numberKeyPosition = 1;
    spec.options = {province, cardType};
    spec.searchPauseMs = 1000;
    spec.takePauseMs = 1000;
    spec.designatedPauseMs = 1000;
    return spec;
}

ServiceCall channelCall(const ChannelSpec& spec, const QString& path, RequestKeys keys)
{
    ServiceCall made;
    made.server = spec.server;
    made.path = path;
    made.keys = std::move(keys);
    return made;
}

RequestKeys takeKeys(const ChannelSpec& spec, const QString& projectId, const QStringList& codes, const QString& number,
                     bool designated)
{
    struct Placed {
        int position;
        QString key;
        QString value;
    };
    QList<Placed> placed{{spec.numberKeyPosition, spec.numberKey, number}};
    for (qsizetype i = 0; i < spec.options.size(); ++i) {
        const ChannelOption& option = spec.options.at(i);
        if (designated && !option.inDesignated)
            continue;
        placed.append({option.keyPosition, option.key, codes.value(i)});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.position < b.position; });
    RequestKeys keys{{spec.projectKey, projectId}};
    for (const Placed& key : placed)
        keys.append({key.key, key.value});
    return keys;
}
} // namespace

QString ChannelOption::code(const QString& choice) const
{
    for (const auto& [text, value] : choices)
        if (text == choice)
            return value;
    return {};
}

namespace channels {

const ChannelSpec& channel2()
{
    static const ChannelSpec spec = channel2Spec();
    return spec;
}

const ChannelSpec& channel6()
{
    static const ChannelSpec spec = channel6Spec();
    return spec;
}

const ChannelSpec& channel2Exclusive()
{
    static const ChannelSpec spec = channel2ExclusiveSpec();
    return spec;
}

const ChannelSpec* byTitle(const QString& title)
{
    for (const ChannelSpec* spec : {&channel2(), &channel6(), &channel2Exclusive()})
        if (spec->title == title)
            return spec;
    return nullptr;
}

const QList<QPair<QString, QString>>& provinceCodes()
{
    static const QList<QPair<QString, QString>> table{
        {QStringLiteral("北京"), QStringLiteral("11")},   {QStringLiteral("天津"), QStringLiteral("12")},
        {QStringLiteral("河北"), QStringLiteral("13")},   {QStringLiteral("山西"), QStringLiteral("14")},
        {QStringLiteral("内蒙古"), QStringLiteral("15")}, {QStringLiteral("辽宁"), QStringLiteral("21")},
        {QStringLiteral("吉林"), QStringLiteral("22")},   {QStringLiteral("黑龙江"), QStringLiteral("23")},
        {QStringLiteral("上海"), QStringLiteral("31")},   {QStringLiteral("江苏"), QStringLiteral("32")},
        {QStringLiteral("浙江"), QStringLiteral("33")},   {QStringLiteral("安徽"), QStringLiteral("34")},
        {QStringLiteral("福建"), QStringLiteral("35")},   {QStringLiteral("江西"), QStringLiteral("36")},
        {QStringLiteral("山东"), QStringLiteral("37")},   {QStringLiteral("河南"), QStringLiteral("41")},
        {QStringLiteral("湖北"), QStringLiteral("42")},   {QStringLiteral("湖南"), QStringLiteral("43")},
        {QStringLiteral("广东"), QStringLiteral("44")},   {QStringLiteral("广西"), QStringLiteral("45")},
        {QStringLiteral("海南"), QStringLiteral("46")},   {QStringLiteral("重庆"), QStringLiteral("50")},
        {QStringLiteral("四川"), QStringLiteral("51")},   {QStringLiteral("贵州"), QStringLiteral("52")},
        {QStringLiteral("云南"), QStringLiteral("53")},   {QStringLiteral("西藏"), QStringLiteral("54")},
        {QStringLiteral("陕西"), QStringLiteral("61")},   {QStringLiteral("甘肃"), QStringLiteral("62")},
        {QStringLiteral("青海"), QStringLiteral("63")},   {QStringLiteral("宁夏"), QStringLiteral("64")},
        {QStringLiteral("新疆"), QStringLiteral("65")},
    };
    return table;
}

} // namespace channels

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

ServiceCall take(const ChannelSpec& spec, const QString& projectId, const QStringList& codes)
{
    return channelCall(spec, spec.takePath, takeKeys(spec, projectId, codes, QString(), false));
}

ServiceCall designated(const ChannelSpec& spec, const QString& projectId, const QStringList& codes,
                       const QString& number)
{
    return channelCall(spec, spec.takePath, takeKeys(spec, projectId, codes, number, true));
}

ServiceCall poll(const ChannelSpec& spec, const QString& pollProjectId, const QString& number, const QString& orderId)
{
    return channelCall(spec, spec.pollPath,
                       {{ProjectIdKey, pollProjectId}, {NumberKey, number}, {QStringLiteral("order"), orderId}});
}

ServiceCall release(const ChannelSpec& spec, const QString& projectId, const QString& number)
{
    return channelCall(spec, spec.releasePath, {{ProjectIdKey, projectId}, {NumberKey, number}});
}

} // namespace channelCalls

namespace channelReplies {

bool succeeded(const QString& reply)
{
    return reply.contains(QStringLiteral("获取成功"));
}

std::optional<Taken> taken(const QString& reply)
{
    if (!succeeded(reply))
        return std::nullopt;
    const Fields fields(reply);
    if (fields.count() < 4)
        return std::nullopt;
    return Taken{fields.at(2), fields.at(3), fields.at(4)};
}

QStringList recordItems(const QString& reply)
{
    const QString marker = QStringLiteral("</br>");
    if (!reply.contains(marker))
        return {};
    return splitRecords(reply, marker);
}

} // namespace channelReplies

} // namespace lanque
