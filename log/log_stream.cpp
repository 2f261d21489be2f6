// log_stream.cpp - the log stream: text-mode opening by wide file name,
// the global locale, CR LF line ends and "?" for what cannot be encoded.
#include "log/log_stream.h"

#include <cwchar>
#include <string>

#include "entry/utf8_text.h"

void CLogTextFilter::imbue(const std::locale& locale) {
  using Codecvt = std::codecvt<wchar_t, char, std::mbstate_t>;
  m_codecvt = std::has_facet<Codecvt>(locale) ? &std::use_facet<Codecvt>(locale) : nullptr;
  m_sink->pubimbue(locale);
}

bool CLogTextFilter::CanEncode(wchar_t ch) const {
  if (!m_codecvt) return true;
  std::mbstate_t state{};
  const wchar_t* fromNext = nullptr;
  char bytes[16];
  char* toNext = nullptr;
  std::codecvt_base::result r = m_codecvt->out(state, &ch, &ch + 1, fromNext, bytes, bytes + sizeof bytes, toNext);
  return r == std::codecvt_base::ok || r == std::codecvt_base::noconv;
}

bool CLogTextFilter::Put(wchar_t ch) { return !traits_type::eq_int_type(m_sink->sputc(ch), traits_type::eof()); }

CLogTextFilter::int_type CLogTextFilter::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  wchar_t c = traits_type::to_char_type(ch);
  bool written = c == L'\n' ? Put(L'\r') && Put(L'\n') : Put(CanEncode(c) ? c : L'?');
  return written ? ch : traits_type::eof();
}

int CLogTextFilter::sync() { return m_sink->pubsync(); }

BmOfstream::BmOfstream() : m_filter(std::wofstream::rdbuf()) { std::wios::rdbuf(&m_filter); }

void BmOfstream::open(const wchar_t* fileName, std::ios_base::openmode mode) {
  // A copy of the global locale, set before the file buffer starts converting;
  // the filter passes it on to the file buffer.
  imbue(std::locale());
  // Text mode: no binary flag. Files here are not locked against other programs.
  // File names are UTF-8 on this platform, whatever the locale says.
  std::wofstream::open(Utf8Of(fileName), mode | std::ios_base::out);
}
