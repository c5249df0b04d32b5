#pragma once

namespace lanque::service {

// Closes the connection of the request a handler is running for, before anything is sent.
//
// cpp-httplib has no way for a handler to drop its connection: whatever the handler does, the
// server writes a status line afterwards. The handler does know both ends of its connection
// (Request::local_port and remote_port), so we find the socket with those two ports among the
// process's open descriptors and shut it down in both directions. The peer then sees the
// connection end with no byte received; the server's own write afterwards fails quietly
// (httplib ignores SIGPIPE) and it closes the descriptor as usual. The descriptor cannot be
// closed or reused meanwhile, because the server closes it only after the handler returns.
// Looking at other threads' descriptors while they close them is harmless (a failed or
// unrelated answer never matches both ports), though ThreadSanitizer reports it as a race.
class ConnectionCloser {
  public:
    // False when no such socket was found (then nothing was done).
    static bool closeConnection(int localPort, int remotePort);
};

} // namespace lanque::service
