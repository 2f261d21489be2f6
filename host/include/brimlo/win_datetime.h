// win_datetime.h - the clock, the local time zone and dates and times
// written as the user's locale writes them.
#pragma once

#include "brimlo/win_types.h"

/// A point in time by its calendar fields (month 1-12, day of week 0 = Sunday).
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

/// A time zone's rules; only the null zone (the current one) is supported.
struct TIME_ZONE_INFORMATION;
using LCID = DWORD;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;
inline constexpr DWORD DATE_SHORTDATE = 1;
inline constexpr DWORD DATE_LONGDATE = 2;

/// The current time in UTC.
void GetSystemTime(LPSYSTEMTIME time);

/// Converts a UTC time to the local time of the current time zone (TZ, else
/// the system's), summer time included. FALSE for a time zone other than
/// null or a time that is no valid date and time.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* universal,
                                     LPSYSTEMTIME local);

/// Writes a date (the current local one for null) as the user's locale does:
/// the locale is that of LC_TIME in the environment (LC_ALL, then LC_TIME,
/// then LANG; C when unset or not installed). DATE_LONGDATE writes the
/// weekday, the day, the month and the year as "%A, %d %B %Y" with the
/// locale's names ("Tuesday, 05 March 2024" in the C locale); DATE_SHORTDATE
/// or 0 the locale's date format. Only LOCALE_USER_DEFAULT and a null format
/// are supported. Returns the characters written with the terminator; with
/// chars 0 the characters needed, buffer untouched. 0 for a buffer too small
/// (nothing written), an invalid date, other flags or a format.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int chars);

/// Writes a time (the current local one for null) in the locale's time
/// format ("%H:%M:%S" in the C locale), chosen as for GetDateFormatW. Flags
/// must be 0; returns as GetDateFormatW does.
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int chars);
