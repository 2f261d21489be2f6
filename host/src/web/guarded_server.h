// guarded_server.h - the HTTP server with its connections held to limits, so
// that clients that send slowly or open many connections cannot keep the
// page from being served: every connection has a thread of its own, every
// request must arrive whole before a deadline, and a client (a peer address)
// holds a bounded number of connections. When a new connection would pass a
// bound, the connection that has waited longest on its client is cut to make
// room; one serving a request that showed the session token is never cut.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>

namespace brimlo::web {

struct ConnectionLimits {
  std::chrono::milliseconds request_deadline{10000};  ///< from a request's first byte to its last
  std::chrono::milliseconds idle_timeout{5000};       ///< for the next request on an open connection
  std::chrono::milliseconds io_timeout{5000};         ///< for each wait on the socket within a request
  std::size_t per_client = 32;                        ///< open connections of one peer address
  std::size_t total = 128;                            ///< open connections of all peers
};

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

  explicit ConnectionTable(const ConnectionLimits& limits) : limits_(limits) {}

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
  /// Cuts the untrusted connection waiting longest, of the client or (empty) of all.
  bool cut_longest_waiting(const std::string* client);

  const ConnectionLimits& limits_;
  std::mutex mutex_;
  std::list<Connection> connections_;
};

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(ConnectionLimits limits);

  /// After binding: a longer queue of connections not yet accepted, so that a
  /// burst of them does not leave the page's own waiting on the system's retries.
  void widen_backlog();

  /// From a handler: the request on this thread's connection showed the
  /// session token, so that connection is not cut for room while it is served.
  static void trust_current_request();

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
  ConnectionTable table_;
};

}  // namespace brimlo::web
