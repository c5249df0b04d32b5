// Every reply parser of the client over any bytes the service might send: the body is decoded
// from GBK as the transport does, then read the way each window reads its replies.
//
// The first byte chooses the readers ('a' the generic fields and lists, 'b' the catalogue, 'c'
// the dockings, 'd' the records, 'e' sign-in and account, 'f' take and poll, 'g' version,
// channel search and SMS; any other byte wraps round), the rest is the reply. One reply fed to
// every reader at once made each run cost as much as forty, and most of that went on
// coverage bookkeeping for readers that gave up on the first character; the seeds carry the
// letter of the readers their reply is meant for, and mutation of that byte still hands every
// reply to every reader.
#include "FuzzInput.h"

#include "core/Globals.h"
#include "core/numbers/NumberRows.h"
#include "core/service/AccountSummary.h"
#include "core/service/AnnouncedVersion.h"
#include "core/service/CatalogueRecord.h"
#include "core/service/DockingRecord.h"
#include "core/service/ProjectItem.h"
#include "core/service/RecordReplies.h"
#include "core/service/SignIn.h"
#include "core/text/Gbk.h"
#include "core/text/Text.h"
#include "data/ChannelSearch.h"
#include "data/SmsText.h"

#include <QDateTime>

using namespace lanque;

namespace {

void readFields(const QString& reply)
{
    const Fields fields(reply);
    for (int n = 0; n <= fields.count() + 1; ++n)
        (void)fields.at(n);
    for (const char16_t* marker : {u"</br>", u"<br/>", u"</tf>", u"<tr>", u"#c+", u"#c-"})
        (void)splitRecords(reply, QString::fromUtf16(marker));
    (void)textBetween(reply, QStringLiteral("#引号"), QStringLiteral("|"));
    (void)refusalText(reply);
    (void)replySucceeded(reply);
    (void)shownText(reply);
}

void readCatalogue(const QString& reply)
{
    (void)catalogueRows(reply);
    for (const ProjectListKind kind : {ProjectListKind::Take, ProjectListKind::Send}) {
        (void)searchListItems(reply, kind);
        (void)favouriteListItems(reply, kind);
    }
    (void)sendToNumbers(reply);
    (void)projectItem::id(reply);
    (void)projectItem::idNumber(reply);
}

void readDockings(const QString& reply)
{
    (void)docking::ownRows(reply);
    (void)docking::publicRows(reply, QStringLiteral("微信"));
}

void readRecords(const QString& reply)
{
    (void)records::withdrawalRows(reply);
    (void)records::referralRows(reply);
    (void)records::rechargeRows(reply);
    (void)records::smsRows(reply);
    (void)records::channelSmsLines(reply);
    (void)records::referralSummary(reply, QStringLiteral("demo2026"));
}

void readSignIn(const QString& reply)
{
    ServerTable servers;
    CurrentUser user;
    (void)signInReplyAccepted(reply);
    (void)applyProbeReply(servers, user, reply, [](int) { return 0; });
    (void)serverListHosts(reply);
    (void)noticeText(reply);
    (void)accountSummary::parseRefresh(reply);
}

void readTakeAndPoll(const QString& reply)
{
    (void)parseTakeReply(reply);
    (void)parseCodeReply(reply);
    (void)pollStep(rowState::Waiting, reply, QDateTime::fromSecsSinceEpoch(1700000000));
}

void readVersionSearchAndSms(const QString& reply)
{
    if (const auto version = announcedVersion(reply))
        (void)isNewerVersion(*version, QStringLiteral("4.10"));
    (void)channelSearchItems(reply);
    (void)channelSearchItems(reply, false);
    (void)codeInSms(reply);
    (void)provinceInLookup(reply);
}

using Reader = void (*)(const QString&);
constexpr Reader Readers[] = {readFields, readCatalogue,   readDockings,           readRecords,
                              readSignIn, readTakeAndPoll, readVersionSearchAndSms};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto choice = static_cast<std::uint8_t>(data[0] - 'a') % std::size(Readers);
    Readers[choice](gbkDecode(fuzz::bytes(data + 1, size - 1)));
    return 0;
}
