// script_fixture.h - what the script tests share: a result-buffer chain as one line of text.
#pragma once

#include <string>

#include "brimlo/resbuf.h"
#include "script/printer.h"

namespace fixture {

/// Each link as its type and value ("SHORT 1 LB STR x LE"), for comparing chains.
inline std::wstring describe(const resbuf* chain) {
  std::wstring out;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    if (!out.empty()) out += L' ';
    switch (rb->restype) {
      case RTSHORT:
        out += L"SHORT " + std::to_wstring(rb->resval.rint);
        break;
      case RTLONG:
        out += L"LONG " + std::to_wstring(rb->resval.rlong);
        break;
      case RTREAL:
        out += L"REAL " + brimlo::script::format_real(rb->resval.rreal);
        break;
      case RTSTR:
        out += L"STR " + std::wstring(rb->resval.rstring);
        break;
      case RTT:
        out += L"T";
        break;
      case RTNIL:
        out += L"NIL";
        break;
      case RTLB:
        out += L"LB";
        break;
      case RTLE:
        out += L"LE";
        break;
      default:
        out += L"TYPE " + std::to_wstring(rb->restype);
    }
  }
  return out;
}

}  // namespace fixture
