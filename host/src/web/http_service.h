// http_service.h - the web driver's HTTP server on 127.0.0.1: the page's
// files, the published state and drawing, folder listings for the file
// dialog, and inputs queued for the main thread. Handlers run on the
// server's own threads and touch nothing but the shared state; nothing a
// request holds ends the program.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "web/connection_limits.h"
#include "web/shared_state.h"

namespace brimlo::web {

class GuardedServer;

class HttpService {
 public:
  HttpService(SharedState& state, std::string web_folder, std::string token, ConnectionLimits limits = {});
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  /// Binds 127.0.0.1:port (0: a free one) and serves on a thread; false with the reason.
  bool start(int port, std::string& error);
  void stop();
  int port() const { return port_; }

 private:
  void add_routes();

  SharedState& state_;
  std::string web_folder_;
  std::string token_;
  ConnectionLimits limits_;
  std::unique_ptr<GuardedServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace brimlo::web
