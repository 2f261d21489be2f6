// guarded_server.cpp - connection threads, request deadlines and the bounds
// on connections of the web driver's server.
#include "web/guarded_server.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

namespace brimlo::web {

namespace {

using Clock = ConnectionTable::Clock;

/// The connection that the calling thread serves, and its table.
struct Current {
  ConnectionTable* table = nullptr;
  ConnectionTable::Connection* connection = nullptr;
};
thread_local Current current;

/// Waits until the socket can be read (or written); false on a timeout or an error.
bool wait_socket(int socket, short events, Clock::duration timeout) {
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
  pollfd fd{socket, events, 0};
  int rc;
  do {
    rc = poll(&fd, 1, static_cast<int>(std::max<decltype(ms)>(ms, 0)));
  } while (rc < 0 && errno == EINTR);
  return rc > 0 && (fd.revents & (events | POLLHUP | POLLERR)) != 0;
}

void address_of(int socket, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t size = sizeof addr;
  int rc = peer ? getpeername(socket, reinterpret_cast<sockaddr*>(&addr), &size)
                : getsockname(socket, reinterpret_cast<sockaddr*>(&addr), &size);
  ip.clear();
  port = 0;
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* in = reinterpret_cast<sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
    port = ntohs(in->sin6_port);
  }
  ip = text;
}

/// A connection's socket as the server reads it: buffered, and every read of
/// a request fails once that request's deadline has passed.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(int socket, Clock::duration io_timeout) : socket_(socket), io_timeout_(io_timeout) {}

  void start_request(Clock::time_point deadline) { deadline_ = deadline; }
  /// Whether the next request has begun within the timeout.
  bool next_request_within(Clock::duration timeout) const {
    return begin_ < end_ || wait_socket(socket_, POLLIN, timeout);
  }

  bool is_readable() const override { return begin_ < end_ || wait_socket(socket_, POLLIN, read_wait()); }
  bool is_writable() const override { return wait_socket(socket_, POLLOUT, io_timeout_); }

  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_) {
      Clock::duration wait = read_wait();
      if (wait <= Clock::duration::zero() || !wait_socket(socket_, POLLIN, wait)) return -1;
      ssize_t n;
      do {
        n = recv(socket_, buffer_, sizeof buffer_, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      n = send(socket_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { address_of(socket_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address_of(socket_, false, ip, port); }
  socket_t socket() const override { return socket_; }

 private:
  Clock::duration read_wait() const { return std::min<Clock::duration>(io_timeout_, deadline_ - Clock::now()); }

  int socket_;
  Clock::duration io_timeout_;
  Clock::time_point deadline_ = Clock::time_point::max();
  char buffer_[4096];
  std::size_t begin_ = 0, end_ = 0;
};

/// A thread for each connection; stopping cuts the connections and joins the threads.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(ConnectionTable& table) : table_(table) {}

  void enqueue(std::function<void()> fn) override {
    auto task = std::make_shared<std::function<void()>>(std::move(fn));
    {
      std::lock_guard lock(mutex_);
      workers_.remove_if([](Worker& w) {
        if (!w.done) return false;
        w.thread.join();
        return true;
      });
      workers_.emplace_back();
      auto worker = std::prev(workers_.end());
      try {
        worker->thread = std::thread([this, worker, task] {
          try {
            (*task)();
          } catch (...) {
            // Nothing a client sends ends the program.
          }
          std::lock_guard done_lock(mutex_);
          worker->done = true;
        });
        return;
      } catch (const std::system_error&) {
        workers_.erase(worker);
      }
    }
    // No thread to be had: serve the connection here rather than leave its socket open.
    (*task)();
  }

  void shutdown() override {
    table_.cut_all();
    std::list<Worker> workers;
    {
      std::lock_guard lock(mutex_);
      workers.splice(workers.end(), workers_);
    }
    for (Worker& w : workers) w.thread.join();
  }

 private:
  struct Worker {
    std::thread thread;
    bool done = false;
  };

  ConnectionTable& table_;
  std::mutex mutex_;
  std::list<Worker> workers_;
};

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits limits) : limits_(limits), table_(limits) {
  new_task_queue = [this] { return new ConnectionThreads(table_); };
}

void GuardedServer::widen_backlog() {
  socket_t sock = svr_sock_;
  // Listening again on a listening socket only changes the length of its queue.
  if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
}

void GuardedServer::trust_current_request() {
  if (current.table) current.table->set_trusted(current.connection, true);
}

bool GuardedServer::serve(int sock, ConnectionTable::Connection* connection) {
  DeadlineStream stream(sock, limits_.io_timeout);
  bool served = false;
  for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
    if (!stream.next_request_within(limits_.idle_timeout)) break;
    stream.start_request(Clock::now() + limits_.request_deadline);
    bool closed = false;
    served = process_request(stream, left == 1, closed, nullptr);
    table_.set_trusted(connection, false);
    if (!served || closed) break;
  }
  return served;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  std::string client;
  int port = 0;
  address_of(sock, true, client, port);
  bool served = false;
  if (ConnectionTable::Connection* connection = table_.admit(sock, client)) {
    current = {&table_, connection};
    try {
      served = serve(sock, connection);
    } catch (...) {
      // Whatever a client sent, its connection closes and the server goes on.
    }
    current = {};
    table_.release(connection);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace brimlo::web
