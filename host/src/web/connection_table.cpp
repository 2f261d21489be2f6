// connection_table.cpp - admitting and cutting the server's connections.
#include "web/connection_table.h"

#include <sys/socket.h>

namespace brimlo::web {

// Keeps the open connections in one list under one mutex and makes room by cutting the one that
// has waited longest. A cut only marks the entry and shuts its socket down; the entry stays in the
// list, no longer counted, until release removes it. The pointer returned here holds until then,
// because a std::list does not move its elements.
ConnectionTable::Connection* ConnectionTable::admit(int socket, const std::string& client) {
  std::lock_guard lock(mutex_);
  std::size_t of_client = 0, open = 0;
  for (const Connection& c : connections_) {
    if (c.cut) continue;
    ++open;
    if (c.client == client) ++of_client;
  }
  if (of_client >= limits_.per_client && !cut_longest_waiting(&client)) return nullptr;
  if (open >= limits_.total && !cut_longest_waiting(nullptr)) return nullptr;
  connections_.push_back({socket, client, false, false, Clock::now()});
  return &connections_.back();
}

// The caller must hold the mutex, as admit does; locking it again here would deadlock.
bool ConnectionTable::cut_longest_waiting(const std::string* client) {
  Connection* longest = nullptr;
  for (Connection& c : connections_) {
    if (c.cut || c.trusted || (client && c.client != *client)) continue;
    if (!longest || c.waiting_since < longest->waiting_since) longest = &c;
  }
  if (!longest) return false;
  longest->cut = true;
  // Its thread's wait ends at once; the thread closes the socket after release.
  ::shutdown(longest->socket, SHUT_RDWR);
  return true;
}

void ConnectionTable::set_trusted(Connection* connection, bool trusted) {
  std::lock_guard lock(mutex_);
  connection->trusted = trusted;
  // The wait counts anew from the end of a request, so a connection just served ranks behind those
  // idle for longer.
  if (!trusted) connection->waiting_since = Clock::now();
}

void ConnectionTable::release(Connection* connection) {
  std::lock_guard lock(mutex_);
  connections_.remove_if([&](const Connection& c) { return &c == connection; });
}

void ConnectionTable::cut_all() {
  std::lock_guard lock(mutex_);
  for (Connection& c : connections_) {
    c.cut = true;
    ::shutdown(c.socket, SHUT_RDWR);
  }
}

}  // namespace brimlo::web
