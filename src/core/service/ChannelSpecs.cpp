// The channels as values: each window's address, paths, keys in their order, options, reply
// forms, timings and the controls a held number locks.
#include "core/service/ChannelCalls.h"

namespace lanque {

namespace {
// First entry of the province, card-type, operator and segment lists. Its code depends on the
// list: empty for provinces, "0" for the others.
const QString DefaultChoice = QStringLiteral("默认");
const QString ProjectIdKey = QStringLiteral("project_id");
const QString NumberKey = QStringLiteral("phone_num");
const QString OrderKey = QStringLiteral("order");
const QString NoNumberToRelease = QStringLiteral("无号码可释放");

// Puts "默认" with an empty code first, then one entry per province in the order of provinceCodes().
// With byCode, "北京" carries "11"; without it, "北京" carries its own name, for a server that expects
// the name.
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
    // The codes do not follow the row order: "实卡" is the second row but sends "2", and "虚卡" is the
    // third and sends "1". A code therefore has to be looked up by text, not worked out from the
    // row.
    option.choices = {{DefaultChoice, QStringLiteral("0")},
                      {QStringLiteral("实卡"), QStringLiteral("2")},
                      {QStringLiteral("虚卡"), QStringLiteral("1")}};
    return option;
}

// The operator list of channels 6 ("isp") and 4 ("operator", with two more choices).
ChannelOption operatorOption(const QString& key, int count)
{
    ChannelOption option;
    option.listName = QStringLiteral("组合框_卡类型_项目列表");
    option.captionName = QStringLiteral("标签1");
    option.caption = QStringLiteral("运营商");
    option.key = key;
    // Row order matters, because callers ask for the first rows by count. "实卡" and "虚卡" have the
    // codes "4" and "5" here, unlike "2" and "1" in cardTypeOption(), so the two lists are not
    // interchangeable.
    const QList<QPair<QString, QString>> all{
        {DefaultChoice, QStringLiteral("0")},          {QStringLiteral("移动"), QStringLiteral("1")},
        {QStringLiteral("联通"), QStringLiteral("2")}, {QStringLiteral("电信"), QStringLiteral("3")},
        {QStringLiteral("实卡"), QStringLiteral("4")}, {QStringLiteral("虚卡"), QStringLiteral("5")}};
    // A count of 4 keeps "默认" to "电信"; 6 keeps the two card kinds as well. A row inserted among
    // the first four would push "电信" out of the shorter list.
    option.choices = all.mid(0, count);
    return option;
}

// The caption control and the request key differ between windows, so the caller passes them. The
// caller also sets keyPosition, since the province takes a different place in different requests.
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

// The controls every project window locks while it holds a number; the option lists come on top.
QStringList projectLocks(const QStringList& options)
{
    return QStringList{QStringLiteral("编辑框4"), QStringLiteral("按钮2"), QStringLiteral("组合框_取号_项目列表"),
                       QStringLiteral("编辑框1"), QStringLiteral("按钮3"), QStringLiteral("按钮4")} +
           options;
}

// The two key lists differ only in where project_id comes from: HeldValue::PollProject or the
// selected project. Any argument other than PollProject gives the second list.
const HeldKeys& projectPollKeys(HeldValue project)
{
    static const HeldKeys byPollProject{
        {ProjectIdKey, HeldValue::PollProject}, {NumberKey, HeldValue::Number}, {OrderKey, HeldValue::Order}};
    static const HeldKeys bySelected{
        {ProjectIdKey, HeldValue::Project}, {NumberKey, HeldValue::Number}, {OrderKey, HeldValue::Order}};
    return project == HeldValue::PollProject ? byPollProject : bySelected;
}

// What every channel gives first: its window, its address and notice, and the paths most
// channels share.
ChannelSpec channelBase(const QString& title, int width, int height, ServerAddress server, const QString& noticePath)
{
    // Fields not assigned here keep the defaults of ChannelSpec, so each maker below states only
    // what differs from those defaults and from the shared paths.
    ChannelSpec spec;
    spec.title = title;
    spec.width = width;
    spec.height = height;
    spec.server = server;
    spec.noticePath = noticePath;
    spec.takePath = QStringLiteral("/jm_hqhm/");
    spec.pollPath = QStringLiteral("/qm_xm/");
    spec.releasePath = QStringLiteral("/jm_sfhm/");
    return spec;
}

// Also the starting point of channel6Spec(): a change made here reaches channel 6 too, unless that
// function overrides the field.
ChannelSpec channel2Spec()
{
    ChannelSpec spec =
        channelBase(QStringLiteral("通道2"), 482, 621, &ServerTable::addr18906, QStringLiteral("/xm_td2/"));
    spec.searchPath = QStringLiteral("/jm_ssxm/");
    // phonetype, phone, then Province; a designated number sends no province.
    ChannelOption province = provinceOption(QStringLiteral("标签2"), QStringLiteral("Province"), true);
    // The positions set the order of the keys, not the order in spec.options: phonetype is 0, the
    // number 1 and Province 2, although the province is listed first below.
    province.keyPosition = 2;
    province.inDesignated = false;
    ChannelOption cardType = cardTypeOption();
    cardType.keyPosition = 0;
    spec.numberKeyPosition = 1;
    spec.options = {province, cardType};
    spec.pollKeys = projectPollKeys(HeldValue::PollProject);
    // The release takes project_id from HeldValue::Project while the poll takes it from
    // HeldValue::PollProject. The exclusive window uses PollProject for both, so the two lists are
    // not to be merged.
    spec.releaseKeys = {{ProjectIdKey, HeldValue::Project}, {NumberKey, HeldValue::Number}};
    spec.searchPauseMs = 500;
    spec.takePauseMs = 500;
    spec.designatedPauseMs = 1000;
    // The lock names are read from the options themselves, so renaming a list control in its
    // option keeps the lock in step.
    spec.lockedControls = projectLocks({province.listName, cardType.listName});
    spec.relatedButtonName = QStringLiteral("按钮7");
    spec.relatedButtonText = QStringLiteral("专属项目");
    // This must stay equal to the title set in channel2ExclusiveSpec(), since byTitle() compares
    // titles exactly.
    spec.relatedWindowTitle = QStringLiteral("通道2[专属项目]");
    return spec;
}

ChannelSpec channel6Spec()
{
    // Copies channel 2 and then overrides. The width, the search, take, poll and release paths,
    // and the poll and release keys are the inherited ones.
    ChannelSpec spec = channel2Spec();
    spec.title = QStringLiteral("通道6");
    spec.height = 580;
    spec.server = &ServerTable::addr18907;
    spec.noticePath = QStringLiteral("/xm_td6/");
    // Without these three clears channel 6 would inherit channel 2's button and its link to the
    // exclusive window of channel 2.
    spec.relatedButtonName.clear();
    spec.relatedButtonText.clear();
    spec.relatedWindowTitle.clear();
    // isp, card, area, phone: the province goes by its name.
    ChannelOption area = provinceOption(QStringLiteral("标签2"), QStringLiteral("area"), false);
    area.keyPosition = 2;
    // Four rows leave out "实卡" and "虚卡", which belong to channel 4's list alone.
    ChannelOption isp = operatorOption(QStringLiteral("isp"), 4);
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
    // Moves the number from the inherited position 1 to 3, because isp, card and area fill 0 to 2.
    // Leaving it at 1 would give it the same position as card.
    spec.numberKeyPosition = 3;
    // Replaces the inherited options as a whole, so phonetype and Province are not among channel
    // 6's keys.
    spec.options = {area, isp, segment};
    // This pause differs from the inherited 500; the next two repeat channel 2's values.
    spec.searchPauseMs = 1000;
    spec.takePauseMs = 500;
    spec.designatedPauseMs = 1000;
    spec.designatedStatus = DesignatedStatus::AfterCheck;
    // Built anew because the inherited locks do not contain the segment list. The area and isp
    // lists reuse channel 2's control names.
    spec.lockedControls = projectLocks({area.listName, isp.listName, segment.listName});
    return spec;
}

ChannelSpec channel2ExclusiveSpec()
{
    // The window has no notice box.
    ChannelSpec spec = channelBase(QStringLiteral("通道2[专属项目]"), 610, 484, &ServerTable::addr18906, {});
    // Built from channelBase() and not from channel2Spec(), so later changes to channel 2 do not
    // carry over, although both use the same server address.
    spec.searchForm = ChannelSearchForm::Records;
    spec.searchPath = QStringLiteral("/jm_zsssgjz/");
    spec.exclusiveListPath = QStringLiteral("/jm_zsssxm/");
    // These three replace the shared paths from channelBase(). Take, poll and release have to move
    // together, so that a number taken through the exclusive path is also polled and released
    // there.
    spec.takePath = QStringLiteral("/jm_zshqhm/");
    spec.pollPath = QStringLiteral("/zsqm_xm/");
    spec.releasePath = QStringLiteral("/zsjm_sfhm/");
    // phonetype, phone, Province: the designated number sends the province too.
    ChannelOption province = provinceOption(QStringLiteral("标签5"), QStringLiteral("Province"), true);
    province.keyPosition = 2;
    ChannelOption cardType = cardTypeOption();
    cardType.keyPosition = 0;
    spec.numberKeyPosition = 1;
    spec.options = {province, cardType};
    spec.pollKeys = projectPollKeys(HeldValue::PollProject);
    // The release names the project the take reply returned.
    spec.releaseKeys = {{ProjectIdKey, HeldValue::PollProject}, {NumberKey, HeldValue::Number}};
    spec.searchPauseMs = 1000;
    spec.takePauseMs = 1000;
    spec.designatedPauseMs = 1000;
    // The exclusive list, its load button and the province stay free.
    spec.lockedControls = projectLocks({cardType.listName});
    return spec;
}

// Two modes and two ways of taking give four paths. The normal take keeps "/jm_hqhm/" from
// channelBase(); the designated, exclusive and exclusive designated takes are each set below.
ChannelSpec channel4Spec()
{
    ChannelSpec spec =
        channelBase(QStringLiteral("通道4"), 482, 597, &ServerTable::addr18903, QStringLiteral("/xm_td4/"));
    spec.searchPath = QStringLiteral("/jm_ssxm/");
    spec.hasModes = true;
    spec.exclusiveListPath = QStringLiteral("/jm_zsssxm/");
    spec.exclusiveListForm = ExclusiveListForm::Shared;
    spec.exclusiveListKey = QStringLiteral("id");
    spec.designatedPath = QStringLiteral("/jm_zdhqhm/");
    spec.exclusiveTakePath = QStringLiteral("/jm_zshqhm/");
    spec.exclusiveDesignatedPath = QStringLiteral("/jm_zszdhqhm/");
    // project_id, operator, then phone_num for a designated number; the exclusive mode sends no
    // operator.
    spec.projectKey = ProjectIdKey;
    spec.numberKey = NumberKey;
    // Positions count after the project key: project_id comes first, operator is 0 and phone_num
    // is 1.
    spec.numberKeyPosition = 1;
    // A plain take leaves phone_num out altogether, whereas channel 3 sends its number key empty.
    spec.numberInTake = false;
    ChannelOption operatorList = operatorOption(QStringLiteral("operator"), 6);
    operatorList.keyPosition = 0;
    spec.options = {operatorList};
    spec.takeReply = TakeReplyForm::NumberOrder;
    // The project of a poll is the one selected in the mode's list when it runs.
    spec.pollNeeds = PollNeeds::SelectedProject;
    spec.pollKeys = projectPollKeys(HeldValue::Project);
    // The number alone identifies what to release; no project is sent, unlike in the channel 2
    // windows.
    spec.releaseKeys = {{NumberKey, HeldValue::Number}};
    spec.releaseLeavesHoldingFirst = true;
    spec.searchPauseMs = 1000;
    spec.takePauseMs = 1000;
    spec.designatedCheck = DesignatedCheck::FilledMainland;
    spec.designatedStatus = DesignatedStatus::None;
    // The mode boxes and the exclusive list stay free.
    spec.lockedControls = projectLocks({operatorList.listName});
    return spec;
}

ChannelSpec channel3Spec()
{
    ChannelSpec spec =
        channelBase(QStringLiteral("通道3"), 476, 557, &ServerTable::addr18902, QStringLiteral("/xm_td3/"));
    spec.subject = ChannelSubject::Keyword;
    spec.keywordHelp = QStringList{QStringLiteral("举例："), QStringLiteral("短信内容：【青竹论坛】验证码987654。"),
                                   QStringLiteral("关键字：青竹论坛"),
                                   QStringLiteral("【注意！】获取的国外号默认加的区号，例如英国＋44，波兰＋48，"
                                                  "你注册平台，或者APP，网站时，如果有选择国家区号，你选择上，"
                                                  "输入号码时把区号去掉。")}
                           .join(QStringLiteral("\r\n"));
    // phone (empty for a take), province, cardType; the keyword goes only with a poll.
    spec.projectKey.clear();
    spec.numberKey = QStringLiteral("phone");
    spec.numberKeyPosition = 0;
    ChannelOption region;
    // The region list uses the control name that is the project list in projectLocks(), since this
    // window selects by keyword and not by project.
    region.listName = QStringLiteral("组合框_取号_项目列表");
    region.captionName = QStringLiteral("透明标签17");
    region.caption = QStringLiteral("归属地");
    region.key = QStringLiteral("province");
    // Text and value are the same for every region, so the catch-all entry is sent as "全部归属地"
    // itself, not as an empty string or "0".
    region.choices = {{QStringLiteral("全部归属地"), QStringLiteral("全部归属地")}};
    // These are narrow literals, so fromUtf8() gives the right names only if the compiler stores
    // them as UTF-8. The order is this list's own and differs from provinceCodes(): "重庆" is fourth
    // here.
    for (const char* name : {"北京", "天津", "上海", "重庆", "河北",   "山西", "辽宁", "吉林", "黑龙江", "江苏", "浙江",
                             "安徽", "福建", "江西", "山东", "河南",   "湖北", "湖南", "广东", "海南",   "四川", "贵州",
                             "云南", "陕西", "甘肃", "青海", "内蒙古", "广西", "西藏", "宁夏", "新疆"})
        region.choices.append({QString::fromUtf8(name), QString::fromUtf8(name)});
    region.keyPosition = 1;
    ChannelOption cardType;
    cardType.form = OptionForm::Boxes;
    cardType.captionName = QStringLiteral("标签1");
    cardType.caption = QStringLiteral("卡类型");
    cardType.key = QStringLiteral("cardType");
    cardType.choices = {{QStringLiteral("全部"), QStringLiteral("全部")},
                        {QStringLiteral("实卡"), QStringLiteral("实卡")},
                        {QStringLiteral("虚拟卡"), QStringLiteral("虚拟卡")}};
    // Box names pair with the choices by index: "全部" is 选择框3, "实卡" is 选择框1 and "虚拟卡" is 选择框2.
    // Reordering one list without the other would make a box send the wrong value.
    cardType.boxNames = {QStringLiteral("选择框3"), QStringLiteral("选择框1"), QStringLiteral("选择框2")};
    cardType.keyPosition = 2;
    spec.options = {region, cardType};
    spec.takeReply = TakeReplyForm::WholeNumber;
    spec.pollSuccess = PollSuccess::ContainsNumber;
    spec.pollStamp = PollStamp::Progress;
    spec.pollNeeds = PollNeeds::MainlandNumber;
    spec.pollKeys = {{QStringLiteral("phone"), HeldValue::Number}, {QStringLiteral("keyWord"), HeldValue::Keyword}};
    spec.releaseKeys = {{QStringLiteral("phone"), HeldValue::Number}};
    spec.designatedCheck = DesignatedCheck::Filled;
    spec.designatedStatus = DesignatedStatus::None;
    spec.takeShowsStatus = false;
    spec.pollPeriodMs = 2000;
    spec.finishFreesControls = false;
    spec.emptyReleaseMessage = NoNumberToRelease;
    spec.releaseNeedsSuccess = true;
    // Written out instead of calling projectLocks(), which would also name 按钮2. The region list
    // and the three card-type boxes are locked along with the shared controls.
    spec.lockedControls = QStringList{QStringLiteral("编辑框4"), region.listName} + cardType.boxNames +
                          QStringList{QStringLiteral("编辑框1"), QStringLiteral("按钮3"), QStringLiteral("按钮4")};
    return spec;
}

// "国外号" and "国内号": one design at two addresses.
ChannelSpec keywordChannelSpec(const QString& title, ServerAddress server, const QString& noticePath,
                               const QString& relatedText, const QString& relatedTitle)
{
    // Both callers share everything set below except the title, address, notice path and the
    // related button's text and target, so an edit here changes both windows.
    ChannelSpec spec = channelBase(title, 479, 636, server, noticePath);
    spec.subject = ChannelSubject::Keyword;
    spec.keywordHelp =
        QStringList{QStringLiteral("举例："),
                    QStringLiteral("短信内容：【青竹论坛】验证码987654。"),
                    QStringLiteral("关键字：青竹论坛"),
                    QStringLiteral("短信内容：Verification Code: 809202."),
                    QStringLiteral("关键字：Verification"),
                    QStringLiteral("以上设置完成，点击获取号码，复制号码到你注册的地方取发送，再点击收取短信，"
                                   "没有收到再次点击收短信。"),
                    QStringLiteral("【注意！】关键字设置非常重要，设置错了直接收不到短信。关键字一般是括号里的内容，"
                                   "没有括号的一般是整个短信的第一个字或词。")}
            .join(QStringLiteral("\r\n"));
    spec.designatedPath = QStringLiteral("/zdjm_hqhm/");
    // keywords, cardType, then filterate for a take and number for a designated number.
    spec.projectKey = QStringLiteral("keywords");
    spec.numberKey = QStringLiteral("number");
    spec.numberKeyPosition = 2;
    spec.numberInTake = false;
    ChannelOption cardType;
    cardType.listName = QStringLiteral("组合框_取号_项目列表1");
    cardType.captionName = QStringLiteral("标签1");
    cardType.caption = QStringLiteral("卡类型");
    cardType.key = QStringLiteral("cardType");
    // The choices stay empty in this spec and are to come from this path. Until an option has been
    // filled, code() returns an empty string for any text.
    cardType.suppliedBy = QStringLiteral("/jmss/");
    cardType.keyPosition = 0;
    ChannelOption filter;
    filter.form = OptionForm::Boxes;
    filter.captionName = QStringLiteral("标签2");
    filter.caption = QStringLiteral("过滤");
    filter.key = QStringLiteral("filterate");
    filter.choices = {{QStringLiteral("过滤"), QStringLiteral("1")}, {QStringLiteral("不过滤"), QStringLiteral("0")}};
    // Paired with the choices by index: 选择框3 sends "1" and 选择框4 sends "0".
    filter.boxNames = {QStringLiteral("选择框3"), QStringLiteral("选择框4")};
    filter.keyPosition = 1;
    // filterate belongs to a take and the number to a designated request, so the two never appear
    // together. A designated request has cardType at 0 and number at 2, with position 1 unused.
    filter.inDesignated = false;
    spec.options = {cardType, filter};
    spec.takeReply = TakeReplyForm::Number;
    spec.pollStamp = PollStamp::Every;
    spec.pollNeeds = PollNeeds::Number;
    spec.pollKeys = {{QStringLiteral("phone"), HeldValue::Number}};
    spec.releaseKeys = {{QStringLiteral("phone"), HeldValue::Number}};
    spec.designatedCheck = DesignatedCheck::FilledNoBlanks;
    spec.designatedStatus = DesignatedStatus::None;
    // Keyed by the text of the card type and stored without a plus sign, the form in which
    // withDiallingCode() puts them before a number.
    spec.diallingCodes = {{QStringLiteral("波兰号"), QStringLiteral("48")},
                          {QStringLiteral("英国号"), QStringLiteral("44")}};
    spec.takeShowsStatus = false;
    // The time-out says nothing; the number stays.
    spec.timeoutText.clear();
    spec.emptyReleaseMessage = NoNumberToRelease;
    // The card-type list and "不过滤" stay free.
    spec.lockedControls = {QStringLiteral("编辑框4"), QStringLiteral("选择框3"), QStringLiteral("编辑框1"),
                           QStringLiteral("按钮3"), QStringLiteral("按钮4")};
    spec.relatedButtonName = QStringLiteral("按钮8");
    spec.relatedButtonText = relatedText;
    spec.relatedWindowTitle = relatedTitle;
    return spec;
}

ChannelSpec foreignNumbersSpec()
{
    // The related title "国外号[租用]" belongs to none of the specs here, so byTitle() returns null for
    // it.
    return keywordChannelSpec(QStringLiteral("国外号"), &ServerTable::addr19001, QStringLiteral("/xm_gwh/"),
                              QStringLiteral("国外租用"), QStringLiteral("国外号[租用]"));
}

ChannelSpec domesticNumbersSpec()
{
    // The related title is the one foreignNumbersSpec() sets, so byTitle() leads from this window
    // to that spec.
    return keywordChannelSpec(QStringLiteral("国内号"), &ServerTable::addr18905, QStringLiteral("/xm_td5/"),
                              QStringLiteral("国外号"), QStringLiteral("国外号"));
}

// Each channel is made once, on first use.
template <ChannelSpec (*Make)()> const ChannelSpec& once()
{
    // Each Make function gives its own instance of the template and so its own static.
    // Initialisation runs once even with several threads, and the reference stays valid for the
    // rest of the run, so callers share one constant object.
    static const ChannelSpec spec = Make();
    return spec;
}
} // namespace

// Returns the code of the first choice whose text matches exactly. For "实卡" that is "2" in the
// card-type list and "4" in channel 4's operator list. An empty result is ambiguous: it means an
// unknown text, or a choice whose code is empty, such as "默认" among the provinces.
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
    return once<channel2Spec>();
}
const ChannelSpec& channel3()
{
    return once<channel3Spec>();
}
const ChannelSpec& channel4()
{
    return once<channel4Spec>();
}
const ChannelSpec& channel6()
{
    return once<channel6Spec>();
}
const ChannelSpec& channel2Exclusive()
{
    return once<channel2ExclusiveSpec>();
}
const ChannelSpec& foreignNumbers()
{
    return once<foreignNumbersSpec>();
}
const ChannelSpec& domesticNumbers()
{
    return once<domesticNumbersSpec>();
}

// The list calls all the accessors before the first comparison, so the first lookup builds every
// channel, whichever title is asked for. The pointer refers to a shared static object and must not
// be deleted. A new channel has to be added to this list to be found by title.
const ChannelSpec* byTitle(const QString& title)
{
    for (const ChannelSpec* spec : {&channel2(), &channel3(), &channel4(), &channel6(), &channel2Exclusive(),
                                    &foreignNumbers(), &domesticNumbers()})
        if (spec->title == title)
            return spec;
    return nullptr;
}

const QList<QPair<QString, QString>>& provinceCodes()
{
    // provinceChoices() copies this order, so moving a row moves it in the province lists of the
    // windows too. The codes are kept as text because they go into requests as they are.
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

// Adds the prefix once: with "波兰号", "512345678" becomes "48512345678", and passing that result in
// again returns it unchanged. The test looks only at the leading digits. A card type without an
// entry, or a spec with no dialling codes, returns the number as given.
QString withDiallingCode(const ChannelSpec& spec, const QString& cardType, const QString& number)
{
    for (const auto& [type, code] : spec.diallingCodes)
        if (type == cardType && !number.startsWith(code))
            return code + number;
    return number;
}

} // namespace channels

} // namespace lanque
