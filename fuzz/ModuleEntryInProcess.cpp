// The update target has the signature module built in, instrumented with the rest: the module
// lookup hands out its entry point, as the client's module folder does.
#include "platform/base/Module.h"
#include "platform/modules/ModuleEntries.h"

#include <cstring>

extern "C" bool lanqueVerifySignature(const QByteArray& data, const QByteArray& signature, const QByteArray& rawKey);

namespace lanque::platform {

QFunctionPointer moduleEntry(const char* module, const char* entry)
{
    if (std::strcmp(module, modules::SignatureModule) == 0 && std::strcmp(entry, modules::VerifySignatureEntry) == 0)
        return reinterpret_cast<QFunctionPointer>(&lanqueVerifySignature);
    return nullptr;
}

} // namespace lanque::platform
