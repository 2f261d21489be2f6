// byte_sink.h - where written bytes go: a file being replaced or, in tests
// and for text kept in memory, a string.
#pragma once

#include <string>
#include <string_view>

namespace brimlo::io {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void append(std::string_view bytes) = 0;
};

class StringSink : public ByteSink {
 public:
  void append(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

}  // namespace brimlo::io
