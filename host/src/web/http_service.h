// http_service.h - the web driver's HTTP server on 127.0.0.1: the page's
// files, the published state and drawing, folder listings for the file
// dialog, and inputs queued for the main thread. Handlers run on the
// server's own threads and touch nothing but the shared state.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "web/shared_state.h"

namespace httplib {
class Server;
}

namespace brimlo::web {

class HttpService {
 public:
  HttpService(SharedState& state, std::string web_folder, std::string token);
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
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace brimlo::web
