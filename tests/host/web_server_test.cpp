// web_server_test.cpp - the web driver's server: who is answered, which files
// are served, that inputs reach the main thread's queue, and that no input
// and no slow or greedy client stops it from serving the page.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "gtest/gtest.h"
#include "web/access.h"
#include "web/connection_table.h"
#include "web/file_listing.h"
#include "web/http_service.h"
#include "web/json_fields.h"
#include "web/png_data_url.h"

namespace {

namespace fs = std::filesystem;
using brimlo::web::ConnectionLimits;
using brimlo::web::HttpService;
using brimlo::web::SharedState;
using namespace std::chrono_literals;

// A connection to 127.0.0.1:port whose reads give up after the timeout; -1 when refused.
int connect_to(int port, std::chrono::milliseconds timeout = 10s) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  timeval tv{static_cast<time_t>(timeout.count() / 1000), static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(s);
    return -1;
  }
  return s;
}

// Whether the server has closed the connection (within the wait).
bool closed_by_server(int s, std::chrono::milliseconds wait = 0ms) {
  pollfd fd{s, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
  char buffer[4096];
  for (ssize_t n; (n = recv(s, buffer, sizeof buffer, MSG_DONTWAIT)) != 0;)
    if (n < 0) return errno == ECONNRESET;
  return true;
}

// One request on a fresh connection; the whole answer (status line, headers, body).
std::string request(int port, const std::string& text, std::chrono::milliseconds timeout = 10s) {
  int s = connect_to(port, timeout);
  if (s < 0) return "";
  send(s, text.data(), text.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  close(s);
  return answer;
}

int status_of(const std::string& answer) { return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0; }

class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override { start({}); }
  void start(ConnectionLimits limits) {
    service_.reset();
    folder_ = fs::temp_directory_path() / ("brimlo_web_" + std::to_string(getpid()));
    fs::create_directories(folder_ / "web");
    std::ofstream(folder_ / "web" / "index.html") << "<p>page</p>";
    std::ofstream(folder_ / "web" / "app.js") << "ok();";
    std::ofstream(folder_ / "secret.txt") << "outside";
    token_ = brimlo::web::new_session_token();
    service_ = std::make_unique<HttpService>(state_, (folder_ / "web").string(), token_, limits);
    std::string error;
    ASSERT_TRUE(service_->start(0, error)) << error;
    port_ = service_->port();
    state_.publish(1, R"({"version":1})");
  }
  void TearDown() override {
    service_.reset();
    fs::remove_all(folder_);
  }
  std::string host() const { return "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"; }
  std::string auth() const { return host() + "X-Brimlo-Token: " + token_ + "\r\n"; }
  std::string get(const std::string& target, const std::string& headers) {
    return request(port_, "GET " + target + " HTTP/1.1\r\n" + headers + "Connection: close\r\n\r\n");
  }
  std::string post(const std::string& body, const std::string& headers) {
    return request(port_, "POST /api/input HTTP/1.1\r\n" + headers +
                              "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
  }

  fs::path folder_;
  std::string token_;
  SharedState state_;
  std::unique_ptr<HttpService> service_;
  int port_ = 0;
};

TEST_F(WebServerTest, OnlyTheTokenAndALoopbackHostAreAnswered) {
  std::string port = std::to_string(port_);
  struct Case {
    std::string target, headers;
    int status;
  } cases[] = {
      {"/api/state", host(), 403},
      {"/api/state?token=" + std::string(32, '0'), host(), 403},
      {"/api/state?token=" + token_, host(), 200},
      {"/api/state", host() + "X-Brimlo-Token: " + token_ + "\r\n", 200},
      {"/api/state", host() + "Cookie: a=b; brimlo_token=" + token_ + "\r\n", 200},
      {"/api/state?token=" + token_, "Host: localhost:" + port + "\r\n", 200},
      {"/api/state?token=" + token_, "Host: evil.example:" + port + "\r\n", 403},
      {"/api/state?token=" + token_, "Host: 127.0.0.1\r\n", 403},
      {"/api/state?token=" + token_, "", 403},
  };
  for (const Case& c : cases) EXPECT_EQ(status_of(get(c.target, c.headers)), c.status) << c.target << " " << c.headers;
}

TEST_F(WebServerTest, ServesOnlyThePagesOwnFiles) {
  std::string auth = host() + "X-Brimlo-Token: " + token_ + "\r\n";
  std::string page = get("/?token=" + token_, host());
  EXPECT_EQ(status_of(page), 200);
  EXPECT_NE(page.find("Set-Cookie: brimlo_token=" + token_ + "; Path=/; HttpOnly; SameSite=Strict"), std::string::npos);
  EXPECT_NE(page.find("<p>page</p>"), std::string::npos);
  EXPECT_NE(get("/app.js", auth).find("ok();"), std::string::npos);
  for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/web/app.js", "/missing.js",
                             "/index.html/", "/.hidden.js"})
    EXPECT_EQ(status_of(get(target, auth)), 404) << target;
}

TEST_F(WebServerTest, InputsNeedTheHeaderAndReachTheQueue) {
  EXPECT_EQ(status_of(post(R"({"type":"command","text":"X"})", host() + "Cookie: brimlo_token=" + token_ + "\r\n")),
            403);
  std::string auth = host() + "X-Brimlo-Token: " + token_ + "\r\n";
  for (const char* bad : {"not json", "[1]", R"({"type":3})", "{}"}) EXPECT_EQ(status_of(post(bad, auth)), 400) << bad;
  EXPECT_EQ(status_of(post(R"({"type":"command","text":"STRATMAP"})", auth)), 200);
  state_.close();
  auto input = state_.take_input();
  ASSERT_TRUE(input);
  EXPECT_EQ(*input, R"({"text":"STRATMAP","type":"command"})");
  EXPECT_FALSE(state_.take_input());
}

// A refusal answers before the body is read: the connection closes, so that the
// unread body is not taken for the start of the next request on it.
TEST_F(WebServerTest, ARefusedRequestClosesItsConnection) {
  const std::string body = R"({"type":"command","text":"STRATMAP"})";
  const std::string refused = "POST /api/input HTTP/1.1\r\n" + host() +
                              "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body;
  std::string answer = request(port_, refused + "GET /api/state HTTP/1.1\r\n" + auth() + "\r\n");
  EXPECT_EQ(status_of(answer), 403) << answer;
  EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
  EXPECT_EQ(answer.find(" 400 "), std::string::npos) << answer;
}

// Writing out a value recurses once per level: a deep input must be refused before, not crash the program.
TEST_F(WebServerTest, InputsNestedTooDeeplyAreRefused) {
  auto nested = [](int depth, const std::string& inner = "1") {
    return R"({"type":"command","text":"X","deep":)" + std::string(depth - 1, '[') + inner +
           std::string(depth - 1, ']') + "}";
  };
  struct Case {
    std::string body;
    int status;
  } cases[] = {
      {nested(100000), 400},
      {nested(brimlo::web::kMaxInputDepth + 1), 400},
      {nested(brimlo::web::kMaxInputDepth), 200},
      // Brackets in a text are no nesting.
      {nested(2, "\"" + std::string(1000, '[') + "\\\"{\""), 200},
  };
  for (const Case& c : cases) EXPECT_EQ(status_of(post(c.body, auth())), c.status) << c.body.substr(0, 80);
  EXPECT_EQ(status_of(get("/api/state", auth())), 200) << "the server goes on";
}

// Fourteen connections that trickle their headers once held every thread of the server.
TEST_F(WebServerTest, SlowClientsDoNotKeepThePageWaiting) {
  ConnectionLimits limits;
  limits.per_client = 16;
  start(limits);
  std::vector<int> slow;
  for (int i = 0; i < 40; ++i) {
    int s = connect_to(port_);
    ASSERT_GE(s, 0);
    std::string start = "GET /api/state HTTP/1.1\r\n" + host() + "X-Slow";
    send(s, start.data(), start.size(), MSG_NOSIGNAL);
    slow.push_back(s);
  }
  std::this_thread::sleep_for(100ms);
  auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) {
    std::string answer = request(port_, "GET /api/state HTTP/1.1\r\n" + auth() + "Connection: close\r\n\r\n", 2s);
    ASSERT_EQ(status_of(answer), 200) << "request " << i << " while 40 clients trickle";
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, 4s);
  // The client's connections past its bound were cut.
  int cut = 0;
  for (int s : slow) cut += closed_by_server(s);
  EXPECT_GE(cut, 40 - 16);
  for (int s : slow) close(s);
}

TEST_F(WebServerTest, ARequestMustArriveWithinItsDeadline) {
  ConnectionLimits limits;
  limits.request_deadline = 1s;
  start(limits);
  int s = connect_to(port_);
  ASSERT_GE(s, 0);
  std::string text = "GET /api/state HTTP/1.1\r\n" + auth() + "X-Padding: " + std::string(100, 'x') + "\r\n\r\n";
  // One byte every 50 ms: each read succeeds in time, the whole request would take 10 s.
  auto began = std::chrono::steady_clock::now();
  bool cut = false;
  for (std::size_t i = 0; i < text.size() && !cut && std::chrono::steady_clock::now() - began < 3s; ++i) {
    send(s, &text[i], 1, MSG_NOSIGNAL);
    cut = closed_by_server(s, 50ms);
  }
  close(s);
  EXPECT_TRUE(cut);
  EXPECT_LT(std::chrono::steady_clock::now() - began, 3s);
}

// The session ends, and the server stops, once the page has its last state: the
// state counts as seen when its answer has been written, not when a handler took it.
TEST_F(WebServerTest, TheStateIsSeenOnceItsAnswerIsWritten) {
  // Larger than the socket's buffers, so that writing waits on the client reading.
  state_.publish(2, R"({"version":2,"pad":")" + std::string(32 << 20, 'x') + "\"}");
  EXPECT_FALSE(state_.seen_since_publish());
  int s = connect_to(port_);
  ASSERT_GE(s, 0);
  std::string text = "GET /api/state HTTP/1.1\r\n" + auth() + "Connection: close\r\n\r\n";
  send(s, text.data(), text.size(), MSG_NOSIGNAL);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(state_.seen_since_publish()) << "taken but not yet written";
  std::size_t received = 0;
  char buffer[65536];
  for (ssize_t n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;) received += static_cast<std::size_t>(n);
  close(s);
  EXPECT_GT(received, std::size_t{32 << 20});
  for (int i = 0; i < 100 && !state_.seen_since_publish(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(state_.seen_since_publish());
  // A newer state is not seen until an answer carries it.
  state_.publish(3, R"({"version":3})");
  EXPECT_FALSE(state_.seen_since_publish());
}

// Room for a new connection is made by cutting the one that has waited longest on its client; a
// connection serving a request with the token is never cut, and with only those in the way none is let in.
TEST(WebConnections, TheLongestWaitingUntrustedConnectionMakesRoom) {
  ConnectionLimits limits;
  limits.per_client = 2;
  limits.total = 3;
  brimlo::web::ConnectionTable table(limits);
  std::vector<std::array<int, 2>> pairs;
  auto admit = [&](const char* client) {
    std::array<int, 2> pair{};
    socketpair(AF_UNIX, SOCK_STREAM, 0, pair.data());
    pairs.push_back(pair);
    return table.admit(pair[0], client);
  };
  auto cut = [&](std::size_t i) { return closed_by_server(pairs[i][1]); };
  auto* a = admit("A");
  auto* b = admit("A");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(cut(0));
  auto* c = admit("A");
  ASSERT_TRUE(c);
  EXPECT_TRUE(cut(0)) << "a waited longest";
  table.release(a);
  table.set_trusted(b, true);
  auto* d = admit("A");
  ASSERT_TRUE(d);
  EXPECT_TRUE(cut(2)) << "c, not the trusted b";
  EXPECT_FALSE(cut(1));
  table.release(c);
  table.set_trusted(d, true);
  EXPECT_EQ(admit("A"), nullptr) << "both of A's connections are trusted";
  // Another client is let in until all clients together reach their bound.
  auto* f = admit("B");
  ASSERT_TRUE(f);
  auto* g = admit("B");
  ASSERT_TRUE(g);
  EXPECT_TRUE(cut(5)) << "f, the only untrusted one";
  EXPECT_FALSE(cut(1) || cut(3));
  for (auto* connection : {b, d, f, g}) table.release(connection);
  for (auto& pair : pairs) close(pair[0]), close(pair[1]);
}

TEST_F(WebServerTest, FolderListingsOnlyWhileAFileDialogIsOpen) {
  std::string auth = host() + "X-Brimlo-Token: " + token_ + "\r\n";
  EXPECT_EQ(status_of(get("/api/files", auth)), 409);
  fs::create_directories(folder_ / "drawings" / "sub");
  for (const char* name : {"b.DWS", "a.dwt", "c.dxf", ".hidden.dws", "d\xff.dws"})
    std::ofstream(folder_ / "drawings" / name) << "x";
  state_.set_file_dialog(brimlo::web::FileDialogScope{(folder_ / "drawings").string(), {"dws", "dwt"}});
  std::string listing = get("/api/files", auth);
  EXPECT_EQ(status_of(listing), 200);
  // A name that is no UTF-8 is listed with a replacement character, not a failure.
  EXPECT_NE(listing.find("\"files\":[\"a.dwt\",\"b.DWS\",\"d\xef\xbf\xbd.dws\"],\"folders\":[\"sub\"]"),
            std::string::npos)
      << listing;
  EXPECT_EQ(status_of(get("/api/files?dir=relative", auth)), 404);
  std::string missing = get("/api/files?dir=" + (folder_ / "%FF").string(), auth);
  EXPECT_EQ(status_of(missing), 404) << missing;
}

TEST(WebAccess, TokensCookiesAndExtensions) {
  std::string a = brimlo::web::new_session_token(), b = brimlo::web::new_session_token();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_FALSE(brimlo::web::same_token("", ""));
  EXPECT_FALSE(brimlo::web::same_token(a.substr(0, 31), a));
  EXPECT_EQ(brimlo::web::cookie_value("x=1; brimlo_token=abc; y=2", "brimlo_token"), "abc");
  EXPECT_EQ(brimlo::web::cookie_value("my_brimlo_token=abc", "brimlo_token"), std::nullopt);
  // A kind of drawing lists the DXF files too.
  struct Case {
    const char* filter;
    std::vector<std::string> extensions;
  } cases[] = {
      {"dwg;*.DWS; .dwt;*", {"dwg", "dws", "dwt", "dxf"}},
      {"dws", {"dws", "dxf"}},
      {"dxf;dwg", {"dxf", "dwg"}},
      {"log;txt", {"log", "txt"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(brimlo::web::split_extensions(c.filter), c.extensions) << c.filter;
}

std::string unbase64(const std::string& text) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0, value = 0;
  for (char c : text) {
    std::size_t d = digits.find(c);
    if (d == std::string::npos) break;
    value = (value << 6) | static_cast<unsigned>(d);
    if ((bits += 6) >= 8) out += static_cast<char>((value >> (bits -= 8)) & 0xFF);
  }
  return out;
}

std::uint32_t be32(const std::string& s, std::size_t at) {
  return (static_cast<std::uint8_t>(s[at]) << 24) | (static_cast<std::uint8_t>(s[at + 1]) << 16) |
         (static_cast<std::uint8_t>(s[at + 2]) << 8) | static_cast<std::uint8_t>(s[at + 3]);
}

TEST(WebIcons, PngDataUrlHoldsThePixels) {
  std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 1, 2, 3, 4, 5, 6, 7, 8};
  std::string url = brimlo::web::png_data_url(2, 2, rgba);
  ASSERT_EQ(url.rfind("data:image/png;base64,", 0), 0u);
  std::string png = unbase64(url.substr(22));
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  ASSERT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(png, 16), 2u);
  EXPECT_EQ(be32(png, 20), 2u);
  std::size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  std::string packed = png.substr(idat + 4, be32(png, idat - 4));
  std::string raw(64, '\0');
  uLongf size = raw.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       packed.size()),
            Z_OK);
  raw.resize(size);
  // Each row: filter byte 0, then its pixels as given.
  std::string rows = std::string(1, '\0') + std::string(rgba.begin(), rgba.begin() + 8) + std::string(1, '\0') +
                     std::string(rgba.begin() + 8, rgba.end());
  EXPECT_EQ(raw, rows);
  EXPECT_NE(png.find("IEND"), std::string::npos);
  EXPECT_TRUE(brimlo::web::png_data_url(3, 1, rgba).empty());
  EXPECT_EQ(brimlo::web::base64("ab"), "YWI=");
  EXPECT_EQ(brimlo::web::base64("abc"), "YWJj");
}

}  // namespace
