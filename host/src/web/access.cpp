// access.cpp - the session token and the Host header check.
#include "web/access.h"

#include <sys/random.h>

#include <cstdint>

namespace brimlo::web {

// Makes and compares the session token, checks the Host header and picks one cookie out of its
// header. The functions share no state, but they agree on one rule: an empty token means that
// making it failed, and same_token matches nothing against it, not even another empty text.
std::string new_session_token() {
  std::uint8_t bytes[16];
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked for, so each round asks for the rest.
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) return {};
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (std::uint8_t b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

bool same_token(const std::string& given, const std::string& token) {
  if (token.empty() || given.size() != token.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
  return diff == 0;
}

bool allowed_host(const std::string& host_header, int port) {
  std::string suffix = ":" + std::to_string(port);
  return host_header == "127.0.0.1" + suffix || host_header == "localhost" + suffix;
}

std::optional<std::string> cookie_value(const std::string& header, const std::string& name) {
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find(';', at);
    if (end == std::string::npos) end = header.size();
    std::size_t first = header.find_first_not_of(' ', at);
    if (first < end) {
      std::size_t equals = header.find('=', first);
      // The name must fill all the text before the equals sign: looking for `sid` does not match
      // `sid2=x`.
      if (equals < end && header.compare(first, equals - first, name) == 0)
        return header.substr(equals + 1, end - equals - 1);
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace brimlo::web
