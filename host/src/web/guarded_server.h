// guarded_server.h - the HTTP server with its connections held to limits, so
// that clients that send slowly or open many connections cannot keep the
// page from being served: every connection has a thread of its own, every
// request must arrive whole before a deadline, and the connection table
// bounds how many a client holds.
#pragma once

#include <httplib.h>

#include "web/connection_limits.h"
#include "web/connection_table.h"

namespace brimlo::web {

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
  /// The requests of an admitted connection, until it closes or is cut.
  bool serve(int sock, ConnectionTable::Connection* connection);

  ConnectionLimits limits_;
  ConnectionTable table_;
};

}  // namespace brimlo::web
