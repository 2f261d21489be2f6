// access.h - who may talk to the web driver: the session's random token and
// the Host header of a loopback address with the server's port.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace brimlo::web {

/// A new random token: 32 hex digits from the system's random source; empty when it fails.
std::string new_session_token();

/// Compares in time independent of where the texts differ.
bool same_token(const std::string& given, const std::string& token);

/// The Host header names 127.0.0.1 or localhost with this port (so that a
/// page of another site, resolved to this address, is not answered).
bool allowed_host(const std::string& host_header, int port);

/// The value of a cookie in a Cookie header.
std::optional<std::string> cookie_value(const std::string& cookie_header, const std::string& name);

}  // namespace brimlo::web
