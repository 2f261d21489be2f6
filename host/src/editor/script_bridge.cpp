// script_bridge.cpp - functions that modules define in a drawing's script
// namespace, their arguments and results.
#include "editor/script_bridge.h"

#include "brimlo/bm_ed_script.h"
#include "editor/document.h"
#include "editor/host_services.h"
#include "modules/module_manager.h"
#include "support/text.h"

namespace brimlo::editor {

namespace {
// Lets modules define functions by name in the current drawing, and lets a running function read
// its arguments and set its result. A definition maps the folded name to the running module and a
// code, while the body is kept in the module under that code, so a call needs both halves. Each
// call has a CallFrame, linked to the one around it through outer_, and g_running points at the
// innermost. The functions that read arguments or set results act on that frame and fail when
// there is none.
CallFrame* g_running = nullptr;

resbuf* copy_chain(const resbuf* chain) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    resbuf* item = rb->restype == RTSTR ? bmutBuildStringRb(RTSTR, rb->resval.rstring) : bmutNewRb(rb->restype);
    if (!item) break;
    if (rb->restype != RTSTR) item->resval = rb->resval;
    // A binary value is copied empty; with the union copied as it was, both chains would point at
    // one buffer.
    if (bmutRbValueKind(rb->restype) == BmRbValueKind::kBinary) item->resval.rbinary = {0, nullptr};
    *tail = item;
    tail = &item->rbnext;
  }
  return head;
}
}  // namespace

// Frames nest when a function's body leads to another call, so they must end in the reverse order
// of their start.
CallFrame::CallFrame(const resbuf* args, int code) : args_(args), code_(code), outer_(g_running) { g_running = this; }

CallFrame::~CallFrame() {
  g_running = outer_;
  // Frees a result that nobody took; after take_result there is none left here.
  bmutRelRb(result_);
}

CallFrame* CallFrame::running() { return g_running; }

void CallFrame::set_result(resbuf* chain) {
  bmutRelRb(result_);
  result_ = chain;
  result_set_ = true;
}

resbuf* CallFrame::take_result() {
  resbuf* r = result_;
  result_ = nullptr;
  return r;
}

}  // namespace brimlo::editor

using brimlo::editor::CallFrame;
using brimlo::editor::host_services;
using brimlo::editor::HostServices;

int bmedDefun(const wchar_t* name, short functionCode) {
  HostServices* s = host_services();
  if (!s || !name || !*name || !s->current()) return RTERROR;
  brimlo::mod::Module* module = s->modules().running();
  if (!module) return RTERROR;
  std::wstring key = brimlo::text::folded(name);
  // A later definition of the same folded name replaces the earlier one, whichever module made it.
  s->current()->functions()[key] = {key, module, functionCode};
  return RTNORM;
}

int bmedRegFunc(int (*body)(), int functionCode) {
  HostServices* s = host_services();
  brimlo::mod::Module* module = s ? s->modules().running() : nullptr;
  if (!module) return RTERROR;
  // Kept by module and not by drawing, so one body serves its code in every drawing; a null body
  // withdraws it.
  if (body) module->function_bodies[functionCode] = body;
  else module->function_bodies.erase(functionCode);
  return RTNORM;
}

int bmedUndef(const wchar_t* name, short functionCode) {
  HostServices* s = host_services();
  if (!s || !name || !s->current()) return RTERROR;
  brimlo::mod::Module* module = s->modules().running();
  auto& functions = s->current()->functions();
  auto it = functions.find(brimlo::text::folded(name));
  // A name is removed only by the module that defined it, and only with the code it was defined
  // with.
  if (it == functions.end() || it->second.module != module || it->second.code != functionCode) return RTERROR;
  functions.erase(it);
  return RTNORM;
}

int bmedGetFunCode() {
  CallFrame* f = CallFrame::running();
  return f ? f->code() : RTERROR;
}

resbuf* bmedGetArgs() {
  CallFrame* f = CallFrame::running();
  return f ? const_cast<resbuf*>(f->args()) : nullptr;
}

static int set_result(resbuf* chain) {
  CallFrame* f = CallFrame::running();
  if (!f) {
    // Without a frame nobody takes the chain over, so it is released here.
    bmutRelRb(chain);
    return RTERROR;
  }
  f->set_result(chain);
  return RTNORM;
}

int bmedRetT() { return set_result(bmutNewRb(RTT)); }
int bmedRetNil() { return set_result(bmutNewRb(RTNIL)); }
int bmedRetVoid() { return set_result(bmutNewRb(RTVOID)); }

int bmedRetInt(int value) {
  resbuf* rb = bmutNewRb(RTLONG);
  if (rb) rb->resval.rlong = value;
  return set_result(rb);
}

int bmedRetReal(double value) {
  resbuf* rb = bmutNewRb(RTREAL);
  if (rb) rb->resval.rreal = value;
  return set_result(rb);
}

int bmedRetStr(const wchar_t* text) { return set_result(bmutBuildStringRb(RTSTR, text ? text : L"")); }
int bmedRetVal(const resbuf* value) { return set_result(brimlo::editor::copy_chain(value)); }
