// connection_table.h - the open connections of the web driver's server: a
// client (a peer address) holds a bounded number of them, and so do all
// clients together. When a new connection would pass a bound, the connection
// that has waited longest on its client is cut to make room; one serving a
// request that showed the session token is never cut.
#pragma once

#include <chrono>
#include <list>
#include <mutex>
#include <string>

#include "web/connection_limits.h"

namespace brimlo::web {

/// The open connections: who may come in, who is cut to make room.
class ConnectionTable {
 public:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    int socket;
    std::string client;
    bool trusted = false;  ///< serving a request that showed the token
    bool cut = false;
    Clock::time_point waiting_since;
  };

  explicit ConnectionTable(ConnectionLimits limits) : limits_(limits) {}

  /// Admits a connection, cutting the longest waiting one of its client (or
  /// of all) when a bound is reached; null when every connection in the way is trusted.
  Connection* admit(int socket, const std::string& client);
  /// The connection's request showed the token, or its answer is done.
  void set_trusted(Connection* connection, bool trusted);
  /// Forgets the connection; its socket is the caller's to close after this.
  void release(Connection* connection);
  /// Cuts every connection (the server stops).
  void cut_all();

 private:
  /// Cuts the untrusted connection waiting longest, of the client (null: of all).
  bool cut_longest_waiting(const std::string* client);

  ConnectionLimits limits_;
  std::mutex mutex_;
  std::list<Connection> connections_;
};

}  // namespace brimlo::web
