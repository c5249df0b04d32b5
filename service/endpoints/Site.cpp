// The service's web site: version announcement, update package and its signature, interface
// text, backup host, the pages the client opens in the browser, and the phone-segment lookup.
#include "Endpoints.h"

#include "service/Dispatcher.h"
#include "service/NumberPool.h"
#include "service/ServicePorts.h"
#include "service/ServiceState.h"

namespace lanque::service {
namespace {

const std::string Octets = "application/octet-stream";

EndpointReply announcement(const ServiceRequest&, ServiceState& state)
{
    // One copy serves both the test and the reply, so a change of the site content in between
    // cannot mix two states.
    const SiteContent site = state.site();
    // Prepared bytes are sent as they are, without passing through the text conversion, so they
    // must already be GBK.
    if (!site.announcementBytes.isEmpty())
        return EndpointReply::bytes(site.announcementBytes, EndpointReply::GbkText);
    // The client takes everything after the last "版本号:" as the version, untrimmed, so nothing
    // may follow it.
    return EndpointReply::text(QStringLiteral("岚雀接码用户端\r\n版本号:") + site.announcedVersion);
}

EndpointReply package(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::bytes(state.site().updatePackage, "application/zip");
}

// The client fetches the package and its signature in two separate requests, so whoever replaces
// one in SiteContent must replace the other with it.
EndpointReply signature(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::bytes(state.site().updateSignature, Octets);
}

EndpointReply apiText(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.site().apiText);
}

EndpointReply backupHost(const ServiceRequest&, ServiceState& state)
{
    // The fallback needs the host, which lies outside SiteContent, hence locked() here instead of
    // site(). The lambda returns a copy, so no reference to the shared data outlives the call.
    return EndpointReply::text(state.locked(
        [](const ServiceData& data) { return data.site.backupHost.isEmpty() ? data.host : data.site.backupHost; }));
}

// The body is inserted as markup, so callers must escape whatever came from a request. Passing
// both values to one arg() call replaces the markers in a single pass: a body containing "%1"
// keeps it, where chained calls could fill it in.
EndpointReply page(const QString& title, const QString& body)
{
    EndpointReply reply =
        EndpointReply::text(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"GBK\"><title>%1</title></head>"
                                           "<body><h1>%1</h1><p>%2</p></body></html>")
                                .arg(title, body));
    reply.contentType = "text/html; charset=GBK";
    return reply;
}

// Answers like the public phone-segment lookups: a script text with province:'...', in it. A
// number the service handed out has the province it was taken for.
EndpointReply region(const ServiceRequest& request, ServiceState& state)
{
    const QString number = request.value(QStringLiteral("tel"));
    // Both stay empty for anything that is not a mobile number. The reply then keeps its usual
    // shape with empty values, so the client can parse it the same way.
    QString province;
    QString carrier;
    if (NumberPool::isMobileNumber(number)) {
        province = state.locked([&](const ServiceData& data) {
            const auto it = data.provinces.find(number);
            return it != data.provinces.end() ? it->second : NumberPool::provinceOf(number);
        });
        carrier = NumberPool::operatorName(number);
    }
    // The short form drops the first two characters: a carrier of 中国移动 leaves 移动, which with the
    // province 浙江 makes 浙江移动 in the last field.
    const QString shortCarrier = carrier.isEmpty() ? QString() : carrier.mid(2);
    // The segment is the first seven digits, 1381234 for 13812345678. An unknown province also
    // blanks the segment, the number and the combined carrier, so text that failed the number
    // check is not echoed into the script.
    return EndpointReply::text(QStringLiteral("__GetZoneResult_ = {\n"
                                              "    mts:'%1',\n"
                                              "    province:'%2',\n"
                                              "    catName:'%3',\n"
                                              "    telString:'%4',\n"
                                              "    carrier:'%5'\n"
                                              "}\n")
                                   .arg(province.isEmpty() ? QString() : number.left(7), province, carrier,
                                        province.isEmpty() ? QString() : number,
                                        province.isEmpty() ? QString() : province + shortCarrier));
}

} // namespace

void registerSiteEndpoints(Dispatcher& dispatcher)
{
    const std::vector<int> site{ports::Site};
    dispatcher.add({"/xjkhd.txt", site, Access::Open, false, announcement});
    dispatcher.add({"/xjkhd.zip", site, Access::Open, false, package});
    dispatcher.add({"/xjkhd.zip.sig", site, Access::Open, false, signature});
    dispatcher.add({"/api.txt", site, Access::Open, false, apiText});
    dispatcher.add({"/xxb/xl.txt", site, Access::Open, false, backupHost});
    dispatcher.add({"/region", site, Access::Open, false, region});
    dispatcher.add({"/", site, Access::Open, false, [](const ServiceRequest&, ServiceState&) {
                        return page(QStringLiteral("岚雀接码"), QStringLiteral("本地服务的官方网站。"));
                    }});
    // The referee comes straight from the address the browser opened, and page() does not escape
    // its body. Escaping it here makes "<b>" show as text instead of becoming part of the page.
    dispatcher.add({"/app/zhuce.html", site, Access::Open, false, [](const ServiceRequest& r, ServiceState&) {
                        return page(QStringLiteral("用户注册"),
                                    QStringLiteral("推荐人：") + r.value(QStringLiteral("Referee")).toHtmlEscaped());
                    }});
    dispatcher.add({"/index/index/home", site, Access::Open, false, [](const ServiceRequest&, ServiceState&) {
                        return page(QStringLiteral("在线客服"), QStringLiteral("客服在线时间：9:00-22:00。"));
                    }});
}

} // namespace lanque::service
