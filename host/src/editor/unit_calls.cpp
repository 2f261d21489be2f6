// unit_calls.cpp - distances and angles as text in the drawing's units.
#include <cwchar>

#include "brimlo/bm_ed.h"
#include "db/store.h"
#include "editor/document.h"
#include "editor/host_services.h"
#include "support/unit_format.h"

using brimlo::editor::host_services;
using brimlo::editor::HostServices;

namespace {

/// The current drawing's units; the defaults without a drawing.
brimlo::db::Store::Units units() {
  // Without host services or a current drawing, default-constructed units apply, so both calls
  // below work before a drawing is open.
  HostServices* s = host_services();
  return s && s->current() ? brimlo::db::store_of(s->current()->db()).contents().units : brimlo::db::Store::Units{};
}

// Text too long for the buffer is cut and still returns RTNORM: with chars 5, "12.345" becomes
// "12.3" plus the terminator. RTERROR means only a null or zero-length buffer.
int copy_out(const std::wstring& text, wchar_t* buffer, std::size_t chars) {
  if (!buffer || chars == 0) return RTERROR;
  std::size_t n = std::min(text.size(), chars - 1);
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return RTNORM;
}

}  // namespace

int bmdbRToS(double value, int unit, int precision, wchar_t* buffer, std::size_t bufferChars) {
  brimlo::db::Store::Units u = units();
  // -1 picks the drawing's setting for unit and precision independently: unit -1 with precision 3
  // keeps the drawing's lunits but overrides its luprec.
  return copy_out(brimlo::text::format_distance(value, unit == -1 ? u.lunits : unit, precision == -1 ? u.luprec : precision),
                  buffer, bufferChars);
}

int bmdbAngToS(double value, int unit, int precision, wchar_t* buffer, std::size_t bufferChars) {
  brimlo::db::Store::Units u = units();
  // Angles follow the same -1 rule, but with aunits and auprec.
  return copy_out(brimlo::text::format_angle(value, unit == -1 ? u.aunits : unit, precision == -1 ? u.auprec : precision),
                  buffer, bufferChars);
}
