// system_variables.cpp - reading system variables as text or as integers.
#include <cwchar>

#include "brimlo/bm_ed.h"
#include "brimlo/resbuf.h"
#include "entry/utility.h"

namespace {

// Both readers ask the host for a variable and branch on the type of the result. The text reader
// formats into one buffer shared by its calls and returns that buffer, so a caller must copy the
// text before asking for another variable. The integer reader touches no shared state.
constexpr std::size_t kTextChars = 2400;
wchar_t g_sysVarText[kTextChars];

}  // namespace

const wchar_t* GetSysVarText(const wchar_t* name) {
  // Cleared first, so a failed read gives an empty string and not the previous variable's text.
  g_sysVarText[0] = L'\0';
  resbuf value{};
  if (bmedGetVar(name, &value) != RTNORM) return g_sysVarText;
  switch (value.restype) {
    case RTREAL:
      bmdbRToS(value.resval.rreal, -1, -1, g_sysVarText, kTextChars);
      break;
    case RTSHORT:
      std::swprintf(g_sysVarText, kTextChars, L"%d", int(value.resval.rint));
      break;
    case RTANG:
      bmdbAngToS(value.resval.rreal, -1, -1, g_sysVarText, kTextChars);
      break;
    case RTSTR:
      // An overlong value is cut to the buffer rather than overrun it.
      if (value.resval.rstring) {
        std::wcsncpy(g_sysVarText, value.resval.rstring, kTextChars - 1);
        g_sysVarText[kTextChars - 1] = L'\0';
      }
      // The string of a text result is the caller's to free, here after its text is copied.
      brim_free(value.resval.rstring);
      break;
    case RTLONG:
      std::swprintf(g_sysVarText, kTextChars, L"%ld", long(value.resval.rlong));
      break;
    default:
      std::swprintf(g_sysVarText, kTextChars, L"%ls", L"Sysvar error");
      break;
  }
  return g_sysVarText;
}

int GetIntSysVar(const wchar_t* name, int fallback) {
  resbuf value{};
  if (bmedGetVar(name, &value) != RTNORM) return fallback;
  switch (value.restype) {
    case RTREAL:
      // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
      return int(value.resval.rreal);
    case RTSHORT:
      return value.resval.rint;
    case RTLONG:
      return int(value.resval.rlong);
    case RTSTR:
      brim_free(value.resval.rstring);
      return fallback;
    default:
      return fallback;
  }
}
