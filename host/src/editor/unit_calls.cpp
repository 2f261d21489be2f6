// unit_calls.cpp - distances and angles as text in the drawing's units.
#include <cwchar>

#include "brimlo/bm_ed.h"
#include "db/store.h"
#include "editor/session.h"
#include "support/unit_format.h"

using brimlo::editor::Session;

namespace {

const brimlo::db::Store::Units* units() {
  Session* s = Session::active();
  return s && s->current() ? &s->current()->db().store_().units : nullptr;
}

int copy_out(const std::wstring& text, wchar_t* buffer, std::size_t chars) {
  if (!buffer || chars == 0) return RTERROR;
  std::size_t n = std::min(text.size(), chars - 1);
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return RTNORM;
}

}  // namespace

int bmdbRToS(double value, int unit, int precision, wchar_t* buffer, std::size_t bufferChars) {
  brimlo::db::Store::Units defaults;
  const brimlo::db::Store::Units& u = units() ? *units() : defaults;
  if (unit == -1) unit = u.lunits;
  if (precision == -1) precision = u.luprec;
  return copy_out(brimlo::text::format_distance(value, unit, precision), buffer, bufferChars);
}

int bmdbAngToS(double value, int unit, int precision, wchar_t* buffer, std::size_t bufferChars) {
  brimlo::db::Store::Units defaults;
  const brimlo::db::Store::Units& u = units() ? *units() : defaults;
  if (unit == -1) unit = u.aunits;
  if (precision == -1) precision = u.auprec;
  return copy_out(brimlo::text::format_angle(value, unit, precision), buffer, bufferChars);
}
