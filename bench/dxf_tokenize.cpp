// dxf_tokenize.cpp - the floor that opening a drawing is measured against: it
// reads a DXF text file into memory and splits it into group code / value
// pairs, nothing more (no objects, no tables, no names looked up).
//
//   brimlo_tokenize_bench IN.dxf [RUNS]
//
// Every byte is looked at: line ends are found by scanning, each code line is
// parsed as an integer and each value is trimmed of its carriage return. The
// pairs are folded into a checksum so that no step can be optimised away.
// Prints "seconds=... pairs=... bytes=... checksum=..."; seconds is the best
// of RUNS, each from opening the file to its last pair.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Totals {
  std::uint64_t pairs = 0;
  std::uint64_t checksum = 0;
};

/// The whole file in a buffer that is not zero-filled first; false with the
/// reason in error.
bool read_file(const char* path, std::unique_ptr<char[]>& data, std::size_t& size, std::string& error) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::string("cannot stat: ") + std::strerror(errno);
    ::close(fd);
    return false;
  }
  size = static_cast<std::size_t>(st.st_size);
  data = std::make_unique_for_overwrite<char[]>(size + 1);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, data.get() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::string("cannot read: ") + std::strerror(errno) : "the file shrank while it was read";
      ::close(fd);
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return true;
}

/// The next line from p (without its line end); advances p past the line end.
std::string_view next_line(const char*& p, const char* end) {
  const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
  const char* stop = nl ? nl : end;
  std::string_view line(p, static_cast<std::size_t>(stop - p));
  p = nl ? nl + 1 : end;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

/// A group code line: an integer with optional spaces around it.
bool parse_code(std::string_view line, long& code) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  bool negative = i < line.size() && line[i] == '-';
  if (negative) ++i;
  std::size_t digits = i;
  long value = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') value = value * 10 + (line[i++] - '0');
  if (i == digits || i - digits > 9) return false;
  while (i < line.size() && line[i] == ' ') ++i;
  code = negative ? -value : value;
  return i == line.size();
}

/// Splits the text into pairs; false with the reason when a code line is no
/// integer or the last code has no value.
bool split_pairs(const char* p, const char* end, Totals& totals, std::string& error) {
  std::uint64_t line_number = 0;
  while (p < end) {
    std::string_view code_line = next_line(p, end);
    ++line_number;
    long code = 0;
    if (!parse_code(code_line, code)) {
      error = "line " + std::to_string(line_number) + ": not a group code";
      return false;
    }
    if (p >= end) {
      error = "line " + std::to_string(line_number) + ": group code without a value";
      return false;
    }
    std::string_view value = next_line(p, end);
    ++line_number;
    ++totals.pairs;
    totals.checksum = totals.checksum * 31 + static_cast<std::uint64_t>(code) + value.size() +
                      (value.empty() ? 0 : static_cast<unsigned char>(value.back()));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: brimlo_tokenize_bench IN.dxf [RUNS]\n");
    return 2;
  }
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  using Clock = std::chrono::steady_clock;
  double best = 0;
  Totals totals;
  std::size_t size = 0;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    std::unique_ptr<char[]> data;
    std::string error;
    totals = Totals{};
    if (!read_file(argv[1], data, size, error) || !split_pairs(data.get(), data.get() + size, totals, error)) {
      std::fprintf(stderr, "brimlo_tokenize_bench: %s: %s\n", argv[1], error.c_str());
      return 1;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (run == 0 || seconds < best) best = seconds;
  }
  std::printf("seconds=%.6f pairs=%llu bytes=%zu checksum=%llu\n", best, static_cast<unsigned long long>(totals.pairs),
              size, static_cast<unsigned long long>(totals.checksum));
  return 0;
}
