#pragma once
#include <array>
#include <vector>

namespace lanque::service {

// Every server of the local service is known by its base port: the real service's port for the
// sixteen fixed servers, ports of our own for the dynamic servers and the web site. A server
// listens on its base port plus the port offset.
namespace ports {

// The number, code and account servers announced in the sign-in reply, two of each so that the
// client's server pickers have a choice.
inline constexpr std::array<int, 2> NumberServers{8001, 8002};
inline constexpr std::array<int, 2> CodeServers{8101, 8102};
inline constexpr std::array<int, 2> AccountServers{8201, 8202};
// The web site: update files, interface text, backup host and the region lookup.
inline constexpr int Site = 8080;

// 38123 is the highest fixed port, so larger offsets would leave the port range.
inline constexpr int MaxOffset = 27412;
// Offsets from here up keep every port at 1024 or above, so a normal user can listen.
inline constexpr int MinUnprivilegedOffset = 1024 - 82;

// Every base port: the sixteen fixed ones, the dynamic ones, the web site.
std::vector<int> all();

// True when the base port is one of the sixteen fixed ports of the client's server table.
bool isFixed(int basePort);

} // namespace ports
} // namespace lanque::service
