// write_log.cpp - CStratmap::WriteLog: one entry of the translation log,
// appended to the log file next to the drawing.
#include <cwchar>

#include "brimlo/bm_ed.h"
#include "brimlo/win_datetime.h"
#include "dialogs/stratmap.h"
#include "entry/resource_access.h"
#include "entry/utility.h"
#include "log/log_stream.h"

namespace {

constexpr UINT kCannotOpen = 19;
constexpr UINT kUserLabel = 23;
constexpr UINT kUnmappedHeading = 27;
constexpr UINT kDrawingLabel = 34;
constexpr UINT kMappedHeading = 35;
constexpr UINT kWriting = 36;
constexpr UINT kTitle = 40;
constexpr UINT kMapsTo = 41;
constexpr UINT kNotWritten = 48;

constexpr int kDateChars = 100;
constexpr int kLineChars = 200;

/// The drawing's own folder as it is, then its file name lower-cased with
/// its extension (after the last dot) replaced by "log", or ".log" added when
/// it has none: on a file system where letter case matters the lower-cased
/// folder may not exist. A drawing that is itself named .log gets ".log" added,
/// so the log never writes into the drawing.
CString LogFileName() {
  CString folder = GetSysVarText(L"DWGPREFIX");
  const CString drawing = GetSysVarText(L"DWGNAME");
  CString name = drawing;
  name.MakeLower();
  const int dot = name.ReverseFind(L'.');
  CString log = (dot > 0 ? name.Left(dot) : name) + L".log";
  if (log.CompareNoCase(drawing) == 0) log = name + L".log";
  return folder + log;
}

/// The local date in its long form, two spaces and the local time.
CString DateAndTime(const SYSTEMTIME& utc) {
  SYSTEMTIME local{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  wchar_t line[kLineChars] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &local, nullptr, line, kDateChars);
  std::wcscat(line, L"  ");
  int used = static_cast<int>(std::wcslen(line));
  int rest = kLineChars - used < kDateChars ? kLineChars - used : kDateChars;
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, nullptr, line + used, rest);
  return line;
}

}  // namespace

void CStratmap::WriteLog() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  CString logName = LogFileName();

  wchar_t found[MAX_PATH];
  std::ios_base::openmode mode =
      bmedFindFile(logName, found, MAX_PATH) == RTNORM ? std::ios_base::app : std::ios_base::out;
  BmOfstream log;
  log.open(logName, mode);
  if (log.fail()) {
    bmutPrintf(LoadResourceString(kCannotOpen), logName.GetString());
    return;
  }
  bmutPrintf(LoadResourceString(kWriting), logName.GetString());

  const CString separator(L'=', 79);
  log << separator.GetString() << L"\n";
  log << LoadResourceString(kTitle).GetString() << L"\n";
  log << DateAndTime(now).GetString() << L"\n";
  log << LoadResourceString(kDrawingLabel).GetString() << m_drawingPath.GetString() << L"\n";
  log << LoadResourceString(kUserLabel).GetString() << GetSysVarText(L"LOGINNAME") << L"\n";
  log << separator.GetString() << L"\n";

  log << LoadResourceString(kMappedHeading).GetString() << L"\n-----------------";
  const CString mapsTo = LoadResourceString(kMapsTo);
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    const auto* source = static_cast<const CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (source->m_mapped)
      log << L"\n" << source->m_name.GetString() << mapsTo.GetString() << source->m_target->m_name.GetString();
  }
  log << LoadResourceString(kUnmappedHeading).GetString() << L"\n---------------------";
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    const auto* source = static_cast<const CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (!source->m_mapped) log << L"\n" << source->m_name.GetString();
  }
  log << L"\n\n";
  log.close();
  // Opened but not written in full (a full disk): said like a log that cannot be opened.
  if (log.fail()) bmutPrintf(LoadResourceString(kNotWritten), logName.GetString());
}
