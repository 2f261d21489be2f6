// win_datetime.cpp - the clock and local time over the C library, dates and
// times formatted by strftime under the locale the environment names for LC_TIME.
#include "brimlo/win_datetime.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <string>

namespace brimlo::platform {
namespace {

void from_tm(const std::tm& t, long milliseconds, SYSTEMTIME& out) {
  out.wYear = static_cast<WORD>(t.tm_year + 1900);
  out.wMonth = static_cast<WORD>(t.tm_mon + 1);
  out.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  out.wDay = static_cast<WORD>(t.tm_mday);
  out.wHour = static_cast<WORD>(t.tm_hour);
  out.wMinute = static_cast<WORD>(t.tm_min);
  out.wSecond = static_cast<WORD>(t.tm_sec);
  out.wMilliseconds = static_cast<WORD>(milliseconds);
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

/// The calendar fields as a tm, the day of week computed; false when they are no valid date and time.
bool to_tm(const SYSTEMTIME& s, std::tm& t) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (s.wYear < 1601 || s.wYear > 30827 || s.wMonth < 1 || s.wMonth > 12 || s.wDay < 1) return false;
  int days = kDays[s.wMonth - 1] + (s.wMonth == 2 && leap(s.wYear) ? 1 : 0);
  if (s.wDay > days || s.wHour > 23 || s.wMinute > 59 || s.wSecond > 59 || s.wMilliseconds > 999) return false;
  t = {};
  t.tm_year = s.wYear - 1900;
  t.tm_mon = s.wMonth - 1;
  t.tm_mday = s.wDay;
  t.tm_hour = s.wHour;
  t.tm_min = s.wMinute;
  t.tm_sec = s.wSecond;
  // Sakamoto's rule: the day of week of a Gregorian date.
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int y = s.wYear - (s.wMonth < 3 ? 1 : 0);
  t.tm_wday = (y + y / 4 - y / 100 + y / 400 + kOffsets[s.wMonth - 1] + s.wDay) % 7;
  int yday = s.wDay - 1;
  for (int m = 0; m + 1 < s.wMonth; ++m) yday += kDays[m] + (m == 1 && leap(s.wYear) ? 1 : 0);
  t.tm_yday = yday;
  return true;
}

void local_now(SYSTEMTIME& out) {
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  std::tm t{};
  localtime_r(&ts.tv_sec, &t);
  from_tm(t, ts.tv_nsec / 1000000, out);
}

/// The locale the environment names for dates and times, for their text and its characters.
class TimeLocale {
 public:
  TimeLocale() {
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
      const char* v = std::getenv(var);
      if (v && *v) {
        name = v;
        break;
      }
    }
    if (name) locale_ = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (!locale_) locale_ = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    if (locale_) previous_ = uselocale(locale_);
  }
  ~TimeLocale() {
    if (!locale_) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  TimeLocale(const TimeLocale&) = delete;
  TimeLocale& operator=(const TimeLocale&) = delete;

  /// The locale's own format for a date (D_FMT) or time (T_FMT).
  std::string format(nl_item item) const {
    const char* f = locale_ ? nl_langinfo_l(item, locale_) : nullptr;
    return f && *f ? f : (item == T_FMT ? "%H:%M:%S" : "%m/%d/%y");
  }
  /// strftime in this locale, widened as its characters say; empty on failure.
  std::wstring format_time(const std::string& pattern, const std::tm& t) const {
    char narrow[512];
    std::size_t n = std::strftime(narrow, sizeof narrow, pattern.c_str(), &t);
    if (n == 0) return {};
    std::mbstate_t state{};
    const char* from = narrow;
    std::wstring out(n, L'\0');
    std::size_t wide = std::mbsrtowcs(out.data(), &from, out.size(), &state);
    if (wide == static_cast<std::size_t>(-1)) return {};
    out.resize(wide);
    return out;
  }

 private:
  locale_t locale_ = static_cast<locale_t>(0);
  locale_t previous_ = static_cast<locale_t>(0);
};

/// Copies text and its terminator into buffer as the calls above return it.
int deliver(const std::wstring& text, LPWSTR buffer, int chars) {
  if (text.empty() || chars < 0) return 0;
  int needed = static_cast<int>(text.size()) + 1;
  if (chars == 0) return needed;
  if (!buffer || chars < needed) return 0;
  std::wmemcpy(buffer, text.c_str(), static_cast<std::size_t>(needed));
  return needed;
}

/// The tm of a given or the current local time; false when invalid.
bool moment(const SYSTEMTIME* given, std::tm& t) {
  SYSTEMTIME now{};
  if (!given) local_now(now);
  return to_tm(given ? *given : now, t);
}

}  // namespace
}  // namespace brimlo::platform

using namespace brimlo::platform;

void GetSystemTime(LPSYSTEMTIME time) {
  if (!time) return;
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  std::tm t{};
  gmtime_r(&ts.tv_sec, &t);
  from_tm(t, ts.tv_nsec / 1000000, *time);
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* universal,
                                     LPSYSTEMTIME local) {
  std::tm t{};
  if (timeZone || !universal || !local || !to_tm(*universal, t)) return FALSE;
  std::time_t seconds = timegm(&t);
  std::tm l{};
  if (!localtime_r(&seconds, &l)) return FALSE;
  from_tm(l, universal->wMilliseconds, *local);
  return TRUE;
}

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int chars) {
  std::tm t{};
  if (locale != LOCALE_USER_DEFAULT || format || (flags != 0 && flags != DATE_SHORTDATE && flags != DATE_LONGDATE) ||
      !moment(date, t))
    return 0;
  TimeLocale names;
  std::string pattern = flags == DATE_LONGDATE ? "%A, %d %B %Y" : names.format(D_FMT);
  return deliver(names.format_time(pattern, t), buffer, chars);
}

int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int chars) {
  std::tm t{};
  if (locale != LOCALE_USER_DEFAULT || flags != 0 || format || !moment(time, t)) return 0;
  TimeLocale names;
  return deliver(names.format_time(names.format(T_FMT), t), buffer, chars);
}
