// The clock, UTC to local time, and dates and times written as the locale
// of the environment writes them, into buffers of every size.
#include "brimlo/win_datetime.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <cwchar>
#include <map>
#include <optional>
#include <string>

#include "db_fixture.h"

namespace {

/// Sets environment variables for a test and puts the old values back.
class Env {
 public:
  // Remembers the old value on the first call for a name only, so a test may set LC_ALL twice and
  // the destructor still restores what stood there before the test. A null value removes the
  // variable.
  void set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = getenv(name);
      // An empty optional records that the variable was unset; the destructor then unsets it
      // again, which differs from setting it to "".
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
    // Makes the C library read TZ again, since localtime_r need not do so by itself.
    tzset();
  }
  ~Env() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    // Without this the C library would keep the zone of the finished test after TZ has its old
    // value back.
    tzset();
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// The 0 in third place is the weekday, which SYSTEMTIME keeps between month and day. It stays 0
// (Sunday) whatever the date, so a test that expects "Tuesday" also shows that the weekday is
// worked out from the date.
SYSTEMTIME at(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0) {
  return SYSTEMTIME{y, mo, 0, d, h, mi, s, 0};
}

// A refused call gives "(failed)", which equals no expected date, so the comparison reports it in
// plain text.
std::wstring long_date(const SYSTEMTIME& t) {
  wchar_t buf[128] = {};
  return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &t, nullptr, buf, 128) ? buf : L"(failed)";
}

TEST(WinDateTime, SystemTimeIsUtcNow) {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  // struct tm counts years from 1900 and months from 0, SYSTEMTIME the full year and months from
  // 1; both number the weekdays from Sunday as 0. Hours and below are not compared, as the two
  // clock readings may straddle a second.
  EXPECT_EQ(now.wYear, utc.tm_year + 1900);
  EXPECT_EQ(now.wMonth, utc.tm_mon + 1);
  EXPECT_EQ(now.wDayOfWeek, utc.tm_wday);
  EXPECT_LT(now.wMilliseconds, 1000);
}

TEST(WinDateTime, UtcToLocalFollowsTheTimeZoneAndItsSummerTime) {
  Env env;
  // The rule is written out in POSIX form, where -1 means one hour ahead of UTC. Summer time adds
  // a second hour from the last Sunday of March to the last Sunday of October.
  env.set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    SYSTEMTIME utc;
    WORD year, month, day, hour, weekday;
  };
  // Noon UTC becomes 13:00 in January and 14:00 in July. The weekday expected is that of the local
  // date: 31 December 23:30 becomes 00:30 on Wednesday (3), 1 January 2025.
  const Case cases[] = {
      {at(2024, 1, 15, 12), 2024, 1, 15, 13, 1},
      {at(2024, 7, 15, 12), 2024, 7, 15, 14, 1},
      {at(2024, 12, 31, 23, 30), 2025, 1, 1, 0, 3},  // into the next year
      {at(2024, 2, 29, 23), 2024, 3, 1, 0, 5},       // past a leap day
  };
  for (const Case& c : cases) {
    SYSTEMTIME local{};
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.utc, &local));
    EXPECT_EQ(local.wYear, c.year);
    EXPECT_EQ(local.wMonth, c.month);
    EXPECT_EQ(local.wDay, c.day);
    EXPECT_EQ(local.wHour, c.hour);
    EXPECT_EQ(local.wDayOfWeek, c.weekday);
  }
  SYSTEMTIME local{};
  // Holds 29 February 2023, a day that year does not have.
  SYSTEMTIME feb30 = at(2023, 2, 29);
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &feb30, &local));
  const auto* zone = reinterpret_cast<const TIME_ZONE_INFORMATION*>(&feb30);
  // A valid time, so that the refusal below can only come from passing a zone where the calls
  // above pass null.
  SYSTEMTIME fine = at(2024, 1, 1);
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(zone, &fine, &local));
}

TEST(WinDateTime, CLocaleWritesAFixedForm) {
  Env env;
  // LC_ALL and LC_TIME both take precedence over LANG and have to be gone for LANG to decide.
  env.set("LC_ALL", nullptr);
  env.set("LC_TIME", nullptr);
  env.set("LANG", "C");
  SYSTEMTIME t = at(2024, 3, 5, 14, 7, 9);
  wchar_t buf[64] = {};
  // The returned count includes the terminating null: 22 characters of text give 23, and the 8 of
  // "03/05/24" give 9.
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &t, nullptr, buf, 64), 23);
  EXPECT_STREQ(buf, L"Tuesday, 05 March 2024");
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, buf, 64), 9);
  EXPECT_STREQ(buf, L"03/05/24");
  EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, 64), 9);
  EXPECT_STREQ(buf, L"14:07:09");
}

TEST(WinDateTime, BufferSizesAndRefusals) {
  Env env;
  env.set("LC_ALL", "C");
  SYSTEMTIME t = at(2024, 3, 5, 14, 7, 9);
  auto date = [&](DWORD flags, const SYSTEMTIME* when, LPCWSTR format, wchar_t* buf, int chars) {
    return GetDateFormatW(LOCALE_USER_DEFAULT, flags, when, format, buf, chars);
  };
  // The size asked with no buffer, then buffers one too small and just right.
  EXPECT_EQ(date(DATE_LONGDATE, &t, nullptr, nullptr, 0), 23);
  wchar_t buf[32];
  // The fill character shows afterwards which elements a call has touched.
  std::wmemset(buf, L'#', 32);
  // 22 elements would hold the text but not its null, so the call has to refuse.
  EXPECT_EQ(date(DATE_LONGDATE, &t, nullptr, buf, 22), 0);
  for (wchar_t c : buf) ASSERT_EQ(c, L'#');  // nothing written
  EXPECT_EQ(date(DATE_LONGDATE, &t, nullptr, buf, 23), 23);
  EXPECT_EQ(buf[22], L'\0');
  // Element 22 takes the null as the last of the 23 allowed; element 23 lies past the stated size
  // and must keep its fill.
  EXPECT_EQ(buf[23], L'#');
  EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, 8), 0);
  EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, 9), 9);

  SYSTEMTIME bad_day = at(2023, 2, 29), bad_hour = at(2024, 1, 1, 24);
  struct Case {
    const char* what;
    int result;
  };
  // The calls run while the table is being filled. They pass the whole buffer of 32, enough for
  // the text of t, so a 0 comes from the refused argument and not from lack of room.
  const Case refused[] = {
      {"invalid date", date(DATE_LONGDATE, &bad_day, nullptr, buf, 32)},
      {"unknown flags", date(0x40, &t, nullptr, buf, 32)},
      {"a format picture", date(0, &t, L"yyyy", buf, 32)},
      {"another locale", GetDateFormatW(0x409, DATE_LONGDATE, &t, nullptr, buf, 32)},
      {"invalid time", GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &bad_hour, nullptr, buf, 32)},
      {"time flags", GetTimeFormatW(LOCALE_USER_DEFAULT, 2, &t, nullptr, buf, 32)},
  };
  for (const Case& c : refused) EXPECT_EQ(c.result, 0) << c.what;
  // Null: now, in local time.
  EXPECT_GT(date(DATE_LONGDATE, nullptr, nullptr, buf, 32), 0);
}

TEST(WinDateTime, NamesAndTimeFormatComeFromTheLocaleOfLcTime) {
  fixture::TempDir dir;
  std::string folder = brimlo::text::narrow(dir.file(""));
  // Builds the German locale in the temporary folder, so the test needs only the localedef tool
  // and its sources, not an installed de_DE. Where that fails the test is skipped.
  std::string make = "localedef -i de_DE -f UTF-8 " + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE";
  Env env;
  // Points glibc at the folder just built. Env is declared after the folder object and so is
  // destroyed first, which takes LOCPATH back while that object still exists.
  env.set("LOCPATH", folder.c_str());
  env.set("LC_ALL", nullptr);
  env.set("LANG", "C");
  env.set("LC_TIME", "de_DE.UTF-8");
  SYSTEMTIME t = at(2024, 3, 5, 14, 7, 9);
  EXPECT_EQ(long_date(t), L"Dienstag, 05 M\u00E4rz 2024");
  wchar_t buf[32] = {};
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, buf, 32), 11);
  EXPECT_STREQ(buf, L"05.03.2024");
  // LC_ALL wins over LC_TIME; a locale that is not installed falls back to C.
  env.set("LC_ALL", "C");
  EXPECT_EQ(long_date(t), L"Tuesday, 05 March 2024");
  env.set("LC_ALL", "xx_NOWHERE.UTF-8");
  EXPECT_EQ(long_date(t), L"Tuesday, 05 March 2024");
}

}  // namespace
