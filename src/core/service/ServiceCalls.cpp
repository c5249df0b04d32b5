/*
 * Describes each request to the service as a ServiceCall value, and builds the plain links to the
 * web site and the number lookup. The makers in calls choose the server field, the path and the
 * keys, but send nothing and read no address. Only url() brings a call together with a server
 * table and credentials, so a call made earlier follows the addresses the table holds when url()
 * runs. Keys reach the URL in the order they are listed, so reordering an initializer changes the
 * request.
 */
#include "core/service/ServiceCalls.h"

#include "core/numbers/TakeOptions.h"
#include "core/service/SignIn.h"

namespace lanque {

namespace {
// Key names shared by several makers are kept here, so that calls taking the same key cannot drift
// apart in spelling.
const QString IdKey = QStringLiteral("id");
const QString PhoneKey = QStringLiteral("phone");
const QString OrderKey = QStringLiteral("order");
const QString TakePath = QStringLiteral("/yh_qh/");
const QString DockingCodeKey = QStringLiteral("d");

// A shorthand for makeCall() that lets the makers below leave the keys out.
ServiceCall call(ServerAddress server, const QString& path, RequestKeys keys = {})
{
    return makeCall(server, path, std::move(keys));
}

QString siteUrl(const QString& siteHost, const QString& path)
{
    return QStringLiteral("http://") + siteHost + path;
}
} // namespace

// Leaves signedIn and timeoutMs at their defaults; a maker that needs other values sets them on
// the result.
ServiceCall makeCall(ServerAddress server, const QString& path, RequestKeys keys)
{
    ServiceCall made;
    made.server = server;
    made.path = path;
    made.keys = std::move(keys);
    return made;
}

QString ServiceCall::url(const ServerTable& servers, const Credentials& credentials) const
{
    // The server is a pointer to a member, so the address is looked up in the given table at this
    // moment. A call without a server gets an empty address instead of reading through a null
    // pointer.
    const QString address = server ? servers.*server : QString();
    // A call that is not signed in drops its keys as well as the credentials, so such a call must
    // not depend on keys.
    if (!signedIn)
        return requestUrl(address, path);
    return requestUrl(address, path, credentials, keys);
}

namespace calls {

ServiceCall serverList()
{
    ServiceCall made = call(&ServerTable::addr82, QStringLiteral("/XL/"));
    // Without this the call would default to signed in and put "username=" and "password=" after
    // the path.
    made.signedIn = false;
    return made;
}

// The call carries no credentials itself; the typed ones must be passed to url().
ServiceCall signIn()
{
    return call(&ServerTable::addr82, QStringLiteral("/sign/"));
}

// The user name is not among the keys and reaches the URL only through the credentials given to
// url(), so the caller must pass the values typed in the registration window there. Boxes left
// empty are still sent as empty values.
ServiceCall registration(const RegistrationInput& input, const QString& securityQuestion)
{
    return call(&ServerTable::addr82, QStringLiteral("/ZC/"),
                {{QStringLiteral("password1"), input.password},
                 {QStringLiteral("QQ"), input.contactQq},
                 {QStringLiteral("Fullname"), input.holderName},
                 {QStringLiteral("account"), input.alipayAccount},
                 {QStringLiteral("Referee"), input.referrer},
                 {QStringLiteral("problem"), securityQuestion},
                 {QStringLiteral("Answer"), input.securityAnswer},
                 {QStringLiteral("type"), QStringLiteral("1")}});
}

ServiceCall mainChannelNotice()
{
    ServiceCall made = call(&ServerTable::addr82, QStringLiteral("/xm_td1/"));
    made.signedIn = false;
    return made;
}

ServiceCall accountRefresh()
{
    return call(&ServerTable::accountServer, QStringLiteral("/yh_gx/"));
}

ServiceCall catalogue()
{
    // The empty "ss" is still sent, giving "&lx=0&ss=", so both uses of this path send the same
    // keys.
    return call(&ServerTable::addr83, QStringLiteral("/liebiao_xm/"),
                {{QStringLiteral("lx"), QStringLiteral("0")}, {QStringLiteral("ss"), QString()}});
}

ServiceCall projectSearch(const QString& keyword)
{
    return call(&ServerTable::addr83, QStringLiteral("/liebiao_xm/"),
                {{QStringLiteral("lx"), QStringLiteral("1")}, {QStringLiteral("ss"), keyword}});
}

ServiceCall favourites(ProjectListKind kind)
{
    RequestKeys keys;
    // The key is left out altogether for other kinds; it is not sent with a different value.
    if (kind == ProjectListKind::Send)
        keys.append({QStringLiteral("l"), QStringLiteral("1")});
    return call(&ServerTable::addr83, QStringLiteral("/xiangmu_ysc/"), keys);
}

ServiceCall addFavourite(const QString& projectId)
{
    return call(&ServerTable::addr83, QStringLiteral("/xiangmu_shouchan/"), {{IdKey, projectId}});
}

ServiceCall removeFavourite(const QString& projectId)
{
    return call(&ServerTable::addr83, QStringLiteral("/xiangmu_qxsc/"), {{IdKey, projectId}});
}

ServiceCall sendToNumbers(const QString& projectId)
{
    return call(&ServerTable::addr83, QStringLiteral("/xiangmu__hmcx/"), {{IdKey, projectId}});
}

// Extends sendingTake() with one key at the end, so a change to the keys there changes this
// request too.
ServiceCall take(const TakeOptions& options)
{
    ServiceCall made = sendingTake(options);
    made.keys.append({QStringLiteral("filter"), options.filter});
    return made;
}

ServiceCall sendingTake(const TakeOptions& options)
{
    return call(&ServerTable::numberServer, TakePath,
                {{IdKey, options.projectId()},
                 {QStringLiteral("operator"), options.operatorValue},
                 {QStringLiteral("region"), options.region},
                 {QStringLiteral("card"), options.card},
                 {QStringLiteral("loop"), options.loop}});
}

// Shares its path with the ordinary take; the phone key in place of the option keys is what sets
// the two apart. Project "12" and number "170" give "&id=12&phone=170".
ServiceCall designatedTake(const QString& projectId, const QString& number)
{
    return call(&ServerTable::numberServer, TakePath, {{IdKey, projectId}, {PhoneKey, number}});
}

ServiceCall reuse(const QString& projectId, const QString& number)
{
    // A re-use is a designated take of the number held.
    return designatedTake(projectId, number);
}

// The order is the only key; neither the project nor the number is sent.
ServiceCall codePoll(const QString& order)
{
    return call(&ServerTable::codeServer, QStringLiteral("/yh_qm/"), {{OrderKey, order}});
}

ServiceCall sendResultPoll(const QString& order)
{
    // The send result comes from the same poll as the SMS.
    return codePoll(order);
}

ServiceCall release(const QString& projectId, const QString& number)
{
    return call(&ServerTable::addr107, QStringLiteral("/yh_sf/"), {{IdKey, projectId}, {PhoneKey, number}});
}

// Takes the same keys on the same server as release(), so the path alone decides which of the two
// happens to the number.
ServiceCall blacklist(const QString& projectId, const QString& number)
{
    return call(&ServerTable::addr107, QStringLiteral("/yh_lh/"), {{IdKey, projectId}, {PhoneKey, number}});
}

ServiceCall dockings()
{
    return call(&ServerTable::accountServer, QStringLiteral("/yh_zs_lb/"));
}

ServiceCall publicDockings()
{
    return call(&ServerTable::accountServer, QStringLiteral("/yh_zs_gk_lb/"));
}

ServiceCall joinDocking(const QString& code)
{
    return call(&ServerTable::accountServer, QStringLiteral("/yh_zs_jr/"), {{DockingCodeKey, code}});
}

// Joining, deleting and restoring differ only in the path; the code goes out under the same key in
// all three.
ServiceCall deleteDocking(const QString& code)
{
    return call(&ServerTable::accountServer, QStringLiteral("/yh_zs_sc/"), {{DockingCodeKey, code}});
}

ServiceCall restoreDocking(const QString& code)
{
    return call(&ServerTable::accountServer, QStringLiteral("/yh_zs_fhzt/"), {{DockingCodeKey, code}});
}

ServiceCall smsRecords()
{
    return call(&ServerTable::addr130, QStringLiteral("/yh_mx/"));
}

ServiceCall withdrawalRecords()
{
    return call(&ServerTable::addr130, QStringLiteral("/tx_mx/"));
}

ServiceCall rechargeRecords()
{
    return call(&ServerTable::addr130, QStringLiteral("/cz_mx/"));
}

ServiceCall referralRecords()
{
    return call(&ServerTable::addr130, QStringLiteral("/tj_mx/"));
}

ServiceCall referralSummary()
{
    return call(&ServerTable::addr82, QStringLiteral("/tglj/"));
}

// The caller picks the server by naming a field of the server table; a null one leaves the URL
// without a host.
ServiceCall channelSmsRecords(ServerAddress channel)
{
    return call(channel, QStringLiteral("/cxjl/"));
}

ServiceCall send(const QString& projectId, const QString& sendTo, const QString& number, const QString& content)
{
    // The content may hold blanks, line breaks or "&", because url() encodes it as a single value.
    ServiceCall made = call(&ServerTable::addr1780, QStringLiteral("/fdx_tj/"),
                            {{IdKey, projectId},
                             {QStringLiteral("send"), sendTo},
                             {PhoneKey, number},
                             {QStringLiteral("content"), content}});
    // Replaces the default of 15000 ms; the limit counts for each phase, so the whole call can
    // take longer than 5 seconds.
    made.timeoutMs = SendTimeoutMs;
    return made;
}

QString apiHelpUrl(const QString& siteHost)
{
    return siteUrl(siteHost, QStringLiteral("/api.txt"));
}

QString versionFileUrl(const QString& siteHost)
{
    return siteUrl(siteHost, QStringLiteral("/xjkhd.txt"));
}

QString backupAddressUrl(const QString& siteHost)
{
    return siteUrl(siteHost, QStringLiteral("/xxb/xl.txt"));
}

QString updatePackageUrl(const QString& siteHost)
{
    return siteUrl(siteHost, QStringLiteral("/xjkhd.zip"));
}

// The path is that of the update package with ".sig" added, so the two must be renamed together.
QString updateSignatureUrl(const QString& siteHost)
{
    return siteUrl(siteHost, QStringLiteral("/xjkhd.zip.sig"));
}

// Only the user name is encoded, since the fixed part holds the "?" and "=" that must stay as they
// are: the name "a&b" ends the link as "Referee=a%26b".
QString referralLink(const QString& siteHost, const QString& userName)
{
    return siteUrl(siteHost, QStringLiteral("/app/zhuce.html?Referee=")) + encodeRequestValue(userName);
}

QString regionLookupUrl(const QString& lookupAddress, const QString& number)
{
    // An address with a query "?k=1" goes on as "?k=1&tel=170", and one without goes on as
    // "?tel=170". Nothing is put in front, so the address must bring its own scheme.
    const QChar joint = lookupAddress.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return lookupAddress + joint + QStringLiteral("tel=") + encodeRequestValue(number);
}

} // namespace calls
} // namespace lanque
