// log_stream.h - BmOfstream, the wide file stream of the translation log,
// and the text filter in front of its file buffer.
#pragma once

#include <fstream>
#include <locale>
#include <streambuf>

/// Hands text on to a file buffer: each "\n" as CR LF, and each character that
/// the locale cannot encode as "?", so that the rest of the text still gets
/// through. Holds no buffer of its own.
class CLogTextFilter : public std::wstreambuf {
 public:
  explicit CLogTextFilter(std::wstreambuf* sink) : m_sink(sink) {}

 protected:
  void imbue(const std::locale& locale) override;
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool CanEncode(wchar_t ch) const;
  bool Put(wchar_t ch);

  std::wstreambuf* m_sink;
  const std::codecvt<wchar_t, char, std::mbstate_t>* m_codecvt = nullptr;
};

/// A wide output file stream in text mode with the global locale's encoding
/// and line ends of CR LF.
class BmOfstream : public std::wofstream {
 public:
  BmOfstream();
  ~BmOfstream() override = default;
  BmOfstream(const BmOfstream&) = delete;
  BmOfstream& operator=(const BmOfstream&) = delete;

  /// Opens the file for output, with mode added (app to append). Other
  /// programs may read and write the file meanwhile.
  void open(const wchar_t* fileName, std::ios_base::openmode mode);

 private:
  CLogTextFilter m_filter;
};
