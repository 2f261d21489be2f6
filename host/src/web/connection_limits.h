// connection_limits.h - how long and how many connections the web driver's
// server gives its clients.
#pragma once

#include <chrono>
#include <cstddef>

namespace brimlo::web {

struct ConnectionLimits {
  std::chrono::milliseconds request_deadline{10000};  ///< from a request's first byte to its last
  std::chrono::milliseconds idle_timeout{5000};       ///< for the next request on an open connection
  std::chrono::milliseconds io_timeout{5000};         ///< for each wait on the socket within a request
  std::size_t per_client = 32;                        ///< open connections of one peer address
  std::size_t total = 128;                            ///< open connections of all peers
};

}  // namespace brimlo::web
