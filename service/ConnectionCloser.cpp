/*
 * Walks the process's own descriptor table through /proc/self/fd, asks the kernel for both ports
 * of each socket it meets, and shuts down the first whose pair matches. The listing is closed
 * before the shutdown, and the matched descriptor stays open for its owner to close.
 */
#include "ConnectionCloser.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>

namespace lanque::service {
namespace {

int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    // Other families, such as Unix sockets, have no port; -1 cannot match, since closeConnection
    // turns away ports below 1.
    return -1;
}

bool isConnection(int fd, int localPort, int remotePort)
{
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode))
        return false;
    sockaddr_storage local{};
    sockaddr_storage remote{};
    socklen_t localSize = sizeof(local);
    socklen_t remoteSize = sizeof(remote);
    // getpeername fails on a listening or unconnected socket, which rules those out.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0)
        return false;
    // A client socket of this same process has the two ports the other way round.
    return portOf(local) == localPort && portOf(remote) == remotePort;
}

} // namespace

bool ConnectionCloser::closeConnection(int localPort, int remotePort)
{
    if (localPort <= 0 || remotePort <= 0)
        return false;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return false;
    int found = -1;
    const int listing = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", where strtol reads no digits, and the descriptor opendir itself
        // holds for this listing.
        if (end == entry->d_name || *end != '\0' || fd == listing)
            continue;
        if (isConnection(static_cast<int>(fd), localPort, remotePort)) {
            found = static_cast<int>(fd);
            break;
        }
    }
    closedir(dir);
    if (found < 0)
        return false;
    return shutdown(found, SHUT_RDWR) == 0;
}

} // namespace lanque::service
