#pragma once
#include "EndpointReply.h"
#include "ServiceRequest.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lanque::service {

class ServiceState;

// Who may call an endpoint.
enum class Access {
    Open,         // no credentials ("/XL/", "/xm_td1/", the web site)
    Registration, // carries a user name and password that do not exist yet ("/ZC/")
    SignedIn,     // the user name and password must match an account
};

using EndpointHandler = std::function<EndpointReply(const ServiceRequest&, ServiceState&)>;

// One endpoint at the addresses (base ports) that serve it. The same path may stand at other
// addresses with another handler (the channel endpoints do).
struct EndpointSpec {
    std::string path; // "/yh_qm/"
    std::vector<int> basePorts;
    Access access = Access::SignedIn;
    // Take-style endpoints refuse with "0|" + message, wrong credentials included.
    bool zeroPrefixedRefusals = false;
    EndpointHandler handler;
};

// Finds the endpoint of a request and runs it: credentials first, then the handler. Endpoints
// are added before the service starts and only read afterwards.
class Dispatcher {
  public:
    // What a request with a wrong user name or password gets, at every endpoint.
    static inline const QString WrongCredentials = QStringLiteral("用户名或密码错误");

    void add(const EndpointSpec& spec);
    // Null when nothing is served at that path on that server.
    const EndpointSpec* find(int basePort, const std::string& path) const;
    EndpointReply run(const EndpointSpec& spec, const ServiceRequest& request, ServiceState& state) const;

  private:
    std::map<std::pair<int, std::string>, std::shared_ptr<const EndpointSpec>> m_endpoints;
};

} // namespace lanque::service
