/*
 * Builds replies from the struct's defaults, so status 200 and the GBK content type hold unless a
 * factory replaces them.
 */
#include "EndpointReply.h"

#include "core/text/Gbk.h"

namespace lanque::service {

EndpointReply EndpointReply::text(const QString& text)
{
    EndpointReply reply;
    reply.body = gbkEncode(text);
    return reply;
}

// The body is not re-encoded, so it must already match contentType.
EndpointReply EndpointReply::bytes(const QByteArray& body, const std::string& contentType)
{
    EndpointReply reply;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

EndpointReply EndpointReply::notFound()
{
    EndpointReply reply;
    reply.status = 404;
    return reply;
}

} // namespace lanque::service
