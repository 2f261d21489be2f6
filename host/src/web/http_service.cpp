// http_service.cpp - routes and access checks of the web driver's server.
#include "web/http_service.h"

#include <httplib.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "web/access.h"
#include "web/file_listing.h"
#include "web/guarded_server.h"
#include "web/json_fields.h"

namespace brimlo::web {

namespace {

// Serves the page, its files and a small JSON interface on the loopback address, with one check
// ahead of every route. start binds the port and runs the server on a thread of its own; a request
// then passes the host and token check before its route handler runs. Handlers reach the program
// through the shared state: they read the state, drawing and dialog scope from it and queue inputs
// into it. Reads of the state can wait up to 20 seconds for a newer version, so stop has to close
// the shared state before it stops the server and joins the thread.
constexpr auto kLongPoll = std::chrono::seconds(20);
constexpr const char* kTokenHeader = "X-Brimlo-Token";
constexpr const char* kTokenCookie = "brimlo_token";

// The name must be longer than the extension, so a bare ".css" has no type. A null result is how
// the file route learns that a kind of file is not served.
const char* content_type(const std::string& name) {
  auto ends = [&](const char* ext) { return name.size() > std::strlen(ext) && name.ends_with(ext); };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".md")) return "text/markdown; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  return nullptr;
}

// Binary mode keeps the bytes as they are on disk, which images need. An empty file counts as read
// and gives empty content; false means that the file did not open or that reading it broke off.
bool read_file(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  content = s.str();
  return !in.bad();
}

// Texts from outside (paths, names) may hold bytes that are no UTF-8: they are replaced, not thrown on.
void set_json(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

/// A refusal answers before the request's body is read: the connection
/// closes after it, and the client is told so.
void refuse_unread(httplib::Response& res) {
  res.set_header("Connection", "close");
  GuardedServer::close_after_current_request();
}

}  // namespace

HttpService::HttpService(SharedState& state, std::string web_folder, std::string token, ConnectionLimits limits)
    : state_(state), web_folder_(std::move(web_folder)), token_(std::move(token)), limits_(limits) {}

HttpService::~HttpService() { stop(); }

bool HttpService::start(int port, std::string& error) {
  // The access check compares requests with this token, so the server does not start without one.
  if (token_.empty()) {
    error = "no session token could be made";
    return false;
  }
  server_ = std::make_unique<GuardedServer>(limits_);
  add_routes();
  // With port 0 the system picks the port. port_ must hold the real number in both cases, because
  // the host check and the address given to the user are built from it.
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      error = "cannot listen on 127.0.0.1";
      return false;
    }
  } else {
    if (!server_->bind_to_port("127.0.0.1", port)) {
      error = "cannot listen on 127.0.0.1:" + std::to_string(port);
      return false;
    }
    port_ = port;
  }
  server_->widen_backlog();
  // The wait below is bounded at 1000 sleeps of a millisecond, about a second or a little more, so
  // a server that does not come up cannot hang the caller.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the server runs would not reach it: it is running when start returns.
  for (int i = 0; i < 1000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void HttpService::stop() {
  // A second call finds no server and does nothing, so the destructor may follow an explicit stop.
  if (!server_) return;
  // Closing comes first: it wakes handlers that wait for a new state, which could otherwise hold
  // up the shutdown for the rest of their 20 seconds.
  state_.close();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  // The thread runs inside the server object, so the object goes away after the join and not
  // before.
  server_.reset();
}

void HttpService::add_routes() {
  httplib::Server& s = *server_;
  // Request bodies are limited to 1 << 20 = 1048576 bytes, which bounds what a posted input can
  // hold.
  s.set_payload_max_length(1 << 20);
  // A handler that throws answers 500; the server and the program go on.
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
      if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    set_json(res, 500, {{"error", "the request failed: " + what}});
  });
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    // The page's address can carry the session token as a parameter; without a referrer it is not
    // passed on when a link is followed.
    res.set_header("Referrer-Policy", "no-referrer");
    // A foreign name that resolves to this machine still arrives with that name in its Host
    // header, so it is turned away here, before the token is looked at.
    if (!allowed_host(req.get_header_value("Host"), port_)) {
      refuse_unread(res);
      res.status = 403;
      res.set_content("forbidden: unknown host\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    bool ok = same_token(req.get_header_value(kTokenHeader), token_);
    // Inputs need the header: a cookie alone would let another page post them.
    if (!ok && req.method != "POST") {
      // A GET may bring the token in its address, as the first opening of the page does, or in the
      // cookie that this opening sets. Either one is enough, and a wrong parameter does not spoil
      // a good cookie.
      ok = req.has_param("token") && same_token(req.get_param_value("token"), token_);
      auto cookie = cookie_value(req.get_header_value("Cookie"), kTokenCookie);
      ok = ok || (cookie && same_token(*cookie, token_));
    }
    if (!ok) {
      refuse_unread(res);
      res.status = 403;
      res.set_content("forbidden: the session token is missing or wrong\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    // This stands after both checks, so a refused request never gains the protection. Unhandled
    // passes the request on to its route.
    GuardedServer::trust_current_request();
    return httplib::Server::HandlerResponse::Unhandled;
  });

  s.Get("/api/state", [this](const httplib::Request& req, httplib::Response& res) {
    // Without "since" the state comes back at once; with it the handler waits until the version
    // differs or the long poll runs out, and then answers with whatever state is current.
    std::optional<std::uint64_t> since;
    if (req.has_param("since")) {
      try {
        since = std::stoull(req.get_param_value("since"));
      } catch (const std::exception&) {
        set_json(res, 400, {{"error", "since is no number"}});
        return;
      }
    }
    std::uint64_t version = 0;
    // The body is shared with the content provider because the library calls that after this
    // handler has returned. The version is read under the same lock as the text, so the delivery
    // is reported for exactly the state that was sent.
    auto body = std::make_shared<std::string>(state_.wait_state(since, kLongPoll, &version));
    // The state counts as seen once its response has been written: the
    // session may end, and the server stop, right after.
    res.set_content_provider(
        body->size(), "application/json",
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          return sink.write(body->data() + offset, length);
        },
        [this, version](bool) { state_.delivered(version); });
  });
  s.Get("/api/drawing", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(state_.drawing(), "image/svg+xml");
  });
  s.Get("/api/files", [this](const httplib::Request& req, httplib::Response& res) {
    // The scope is a copy, so the main thread may close the dialog while the folder is being
    // listed.
    std::optional<FileDialogScope> scope = state_.file_dialog();
    if (!scope) {
      set_json(res, 409, {{"error", "no file dialog is open"}});
      return;
    }
    std::string folder = req.has_param("dir") ? req.get_param_value("dir") : scope->start_folder;
    FolderListing listing;
    std::string error;
    if (!list_folder(folder, scope->extensions, listing, error)) {
      set_json(res, 404, {{"error", error}});
      return;
    }
    nlohmann::json parent = listing.parent ? nlohmann::json(*listing.parent) : nlohmann::json(nullptr);
    set_json(res, 200,
             {{"dir", listing.folder}, {"parent", parent}, {"folders", listing.folders}, {"files", listing.files}});
  });
  s.Post("/api/input", [this](const httplib::Request& req, httplib::Response& res) {
    // The depth is checked here as well as in parse_input so that the page gets a reason of its
    // own instead of the general message below.
    if (!nesting_within(req.body, kMaxInputDepth)) {
      set_json(res, 400, {{"error", "an input nests deeper than " + std::to_string(kMaxInputDepth) + " levels"}});
      return;
    }
    nlohmann::json input = parse_input(req.body);
    if (input.is_discarded() || !input.is_object() || !input.contains("type") || !input["type"].is_string()) {
      set_json(res, 400, {{"error", "an input is a JSON object with a string \"type\""}});
      return;
    }
    // The input is queued as rewritten JSON, and the answer says that it was queued, not that it
    // has been carried out.
    state_.post_input(input.dump());
    set_json(res, 200, {{"ok", true}});
  });
  s.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
    std::string page;
    if (!read_file(web_folder_ + "/index.html", page)) {
      res.status = 500;
      res.set_content("the web client is missing\n", "text/plain");
      return;
    }
    // Opening the page with the token in its address stores it as a cookie, so the page's scripts
    // and styles load without repeating it. HttpOnly keeps it from scripts.
    if (req.has_param("token"))
      res.set_header("Set-Cookie", std::string(kTokenCookie) + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
    res.set_header(
        "Content-Security-Policy",
        "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'");
    res.set_content(page, "text/html; charset=utf-8");
  });
  // The page's own files: plain names in the web folder, nothing below or above it.
  s.Get(R"(/([A-Za-z0-9_-]+\.[a-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
    // The pattern allows one dot and no slash: "app.js" matches, "app.min.js" and "../app.js" do
    // not.
    std::string name = req.matches[1];
    const char* type = content_type(name);
    std::string content;
    // A type that is not served and a file that cannot be read give the same answer.
    if (!type || !read_file(web_folder_ + "/" + name, content)) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    res.set_content(content, type);
  });
}

}  // namespace brimlo::web
