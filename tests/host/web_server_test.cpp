// web_server_test.cpp - the web driver's server: who is answered, which files
// are served, and that inputs reach the main thread's queue.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "gtest/gtest.h"
#include "web/access.h"
#include "web/file_listing.h"
#include "web/http_service.h"
#include "web/png_data_url.h"

namespace {

namespace fs = std::filesystem;
using brimlo::web::HttpService;
using brimlo::web::SharedState;

// One request on a fresh connection; the whole answer (status line, headers, body).
std::string request(int port, const std::string& text) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(s);
    return "";
  }
  send(s, text.data(), text.size(), 0);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  close(s);
  return answer;
}

int status_of(const std::string& answer) { return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0; }

class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("brimlo_web_" + std::to_string(getpid()));
    fs::create_directories(folder_ / "web");
    std::ofstream(folder_ / "web" / "index.html") << "<p>page</p>";
    std::ofstream(folder_ / "web" / "app.js") << "ok();";
    std::ofstream(folder_ / "secret.txt") << "outside";
    token_ = brimlo::web::new_session_token();
    service_ = std::make_unique<HttpService>(state_, (folder_ / "web").string(), token_);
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

TEST_F(WebServerTest, FolderListingsOnlyWhileAFileDialogIsOpen) {
  std::string auth = host() + "X-Brimlo-Token: " + token_ + "\r\n";
  EXPECT_EQ(status_of(get("/api/files", auth)), 409);
  fs::create_directories(folder_ / "drawings" / "sub");
  for (const char* name : {"b.DWS", "a.dwt", "c.dxf", ".hidden.dws"}) std::ofstream(folder_ / "drawings" / name) << "x";
  state_.set_file_dialog(brimlo::web::FileDialogScope{(folder_ / "drawings").string(), {"dws", "dwt"}});
  std::string listing = get("/api/files", auth);
  EXPECT_EQ(status_of(listing), 200);
  EXPECT_NE(listing.find(R"("files":["a.dwt","b.DWS"],"folders":["sub"])"), std::string::npos) << listing;
  EXPECT_EQ(status_of(get("/api/files?dir=relative", auth)), 404);
}

TEST(WebAccess, TokensCookiesAndExtensions) {
  std::string a = brimlo::web::new_session_token(), b = brimlo::web::new_session_token();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_FALSE(brimlo::web::same_token("", ""));
  EXPECT_FALSE(brimlo::web::same_token(a.substr(0, 31), a));
  EXPECT_EQ(brimlo::web::cookie_value("x=1; brimlo_token=abc; y=2", "brimlo_token"), "abc");
  EXPECT_EQ(brimlo::web::cookie_value("my_brimlo_token=abc", "brimlo_token"), std::nullopt);
  EXPECT_EQ(brimlo::web::split_extensions("dwg;*.DWS; .dwt;*"), (std::vector<std::string>{"dwg", "dws", "dwt"}));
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
