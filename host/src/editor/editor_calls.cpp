// editor_calls.cpp - the SDK's editor calls: system variables, commands,
// the command line, reports and host strings.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "brimlo/bm_ed.h"
#include "editor/console.h"
#include "editor/host_services.h"
#include "editor/script_context.h"
#include "support/wide_format.h"

using brimlo::editor::host_services;
using brimlo::editor::HostServices;

// The value is fetched into a local first, so result is untouched on failure. Only restype and
// resval are copied, which keeps the caller's rbnext link. A string in resval is malloc'ed and
// passes to the caller.
int bmedGetVar(const wchar_t* name, resbuf* result) {
  HostServices* host = host_services();
  if (!name || !result || !host) return RTERROR;
  resbuf value{};
  if (!host->get_variable(name, value)) return RTERROR;
  result->restype = value.restype;
  result->resval = value.resval;
  return RTNORM;
}

int bmedSetVar(const wchar_t* name, const resbuf* value) {
  HostServices* host = host_services();
  if (!name || !value || !host) return RTERROR;
  std::wstring reason;
  return host->set_variable(name, *value, reason) ? RTNORM : RTERROR;
}

// Reads type and value pairs until RTNONE or 0. For example RTSTR, L"U", RTNONE gives one item and
// runs U.
int bmedCommandS(int firstType, ...) {
  HostServices* s = host_services();
  if (!s || !s->current()) return RTERROR;
  // The arguments become a chain so that they read as the script's command does.
  std::vector<resbuf> items;
  std::vector<std::wstring> texts;
  va_list ap;
  va_start(ap, firstType);
  for (int type = firstType; type != RTNONE && type != 0; type = va_arg(ap, int)) {
    // Zeroed so that rbnext is null, which ends the chain at the last item.
    resbuf rb{};
    rb.restype = static_cast<short>(type);
    if (type == RTSTR) {
      const wchar_t* text = va_arg(ap, const wchar_t*);
      // resbuf has no const string member, so the cast is needed; the text stays the caller's and
      // is not copied here. A null string is passed on as an empty one.
      rb.resval.rstring = const_cast<wchar_t*>(text ? text : L"");
    } else if (type == RTSHORT) {
      // Variadic arguments narrower than int arrive as int, so a short has to be read as int and
      // cut down.
      rb.resval.rint = static_cast<short>(va_arg(ap, int));
    } else if (type == RTLONG) {
      rb.resval.rlong = va_arg(ap, int);
    } else if (type == RTREAL) {
      rb.resval.rreal = va_arg(ap, double);
    } else {
      break;  // a type this call cannot take: stop reading, nothing more is safe
    }
    items.push_back(rb);
  }
  va_end(ap);
  // Linked only after the vector has its final size, because push_back may move the items and
  // leave earlier links dangling.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i].rbnext = &items[i + 1];
  std::vector<std::wstring> words = brimlo::editor::command_words(items.empty() ? nullptr : items.data());
  std::wstring reason;
  int rc = s->run_command(words, reason);
  if (rc != RTNORM) s->console().error(reason);
  return rc;
}

// Returns the number of characters formatted, also when no host runs and nothing is printed.
int bmutPrintf(const wchar_t* format, ...) {
  if (!format) return 0;
  va_list ap;
  va_start(ap, format);
  std::wstring text = brimlo::text::format_wide(format, ap);
  va_end(ap);
  if (HostServices* s = host_services()) s->console().print(text);
  return static_cast<int>(text.size());
}

void bmrx_abort(const wchar_t* format, ...) {
  std::wstring text;
  if (format) {
    va_list ap;
    va_start(ap, format);
    text = brimlo::text::format_wide(format, ap);
    va_end(ap);
  }
  if (HostServices* s = host_services()) s->report_fatal(text);
}

// Unlike bmrx_abort the message is taken as it is, so a percent sign in it is plain text.
void bmdbFail(const wchar_t* message) {
  if (HostServices* s = host_services()) s->report_fatal(message ? message : L"");
}

// copy is null after each failure. The memory comes from malloc and must go back through
// brim_free, not delete.
Brim::ErrorStatus bmutNewString(const wchar_t* text, wchar_t*& copy) {
  copy = nullptr;
  if (!text) return Brim::eNullObjectPointer;
  // The terminator is counted in: L"abc" copies 4 characters.
  std::size_t n = std::wcslen(text) + 1;
  copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
  if (!copy) return Brim::eOutOfMemory;
  std::wmemcpy(copy, text, n);
  return Brim::eOk;
}

void brim_free(void* memory) { std::free(memory); }
