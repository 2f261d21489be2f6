// module_services.cpp - the services a module looks up: the system registry
// with the dynamic linker and the command stack, resource libraries, and the
// file names of loaded libraries.
#include <dlfcn.h>
#include <unistd.h>

#include <cwchar>
#include <filesystem>

#include "brimlo/bm_rx_modules.h"
#include "brimlo/win_module.h"
#include "editor/command_stack.h"
#include "editor/host_services.h"
#include "modules/module_manager.h"
#include "support/text.h"

BMRX_DEFINE_MEMBERS(BmRxDictionary, BmRxObject)
BMRX_DEFINE_MEMBERS(BmRxDynamicLinker, BmRxObject)

using brimlo::editor::host_services;
using brimlo::editor::HostServices;

namespace {

// Finds the module a packet belongs to; null for an unknown packet or outside a session, which the
// callers turn into false.
brimlo::mod::Module* module_of(void* packet) {
  HostServices* s = host_services();
  return s ? s->modules().find(packet) : nullptr;
}

// Keeps no state of its own. The flags live in the module's entry, which is why these methods can
// be const and still change them.
class DynamicLinker : public BmRxDynamicLinker {
 public:
  bool lockApplication(void* packet) const override {
    brimlo::mod::Module* m = module_of(packet);
    if (m) m->locked = true;
    return m != nullptr;
  }
  bool unlockApplication(void* packet) const override {
    brimlo::mod::Module* m = module_of(packet);
    if (m) m->locked = false;
    return m != nullptr;
  }
  // Goes by file name where the other calls go by packet. The first module that matches decides,
  // and a name that is not loaded counts as not locked.
  bool isApplicationLocked(const wchar_t* name) const override {
    HostServices* s = host_services();
    if (!s || !name) return false;
    for (const auto& m : s->modules().modules())
      if (brimlo::text::equal_ignoring_case(m->file_name(), name)) return m->locked;
    return false;
  }
  bool registerAppMDIAware(void* packet) const override {
    brimlo::mod::Module* m = module_of(packet);
    if (m) m->mdi_aware = true;
    return m != nullptr;
  }
};

// Answers for two fixed keys, compared exactly and with case. The objects belong to the registry
// and the session, so callers must not delete them.
class SysRegistry : public BmRxDictionary {
 public:
  BmRxObject* at(const wchar_t* key) const override {
    HostServices* s = host_services();
    if (!s || !key) return nullptr;
    if (std::wcscmp(key, L"DynamicLinker") == 0) return &linker_;
    // This is the running session's own stack, so the pointer must not be kept beyond that
    // session.
    if (std::wcscmp(key, L"BRIM_REGISTERED_COMMANDS") == 0) return &s->commands();
    return nullptr;
  }

 private:
  // Mutable because at is const but hands out a pointer through which the linker can be changed.
  mutable DynamicLinker linker_;
};

}  // namespace

// Built on the first call and shared by all later ones, so the address stays the same while the
// program runs.
BmRxDictionary* bmrxSysRegistry() {
  static SysRegistry registry;
  return &registry;
}

// The two numbers are accepted and ignored; only the file name decides what is loaded.
HINSTANCE BmUtResource::loadDll(const wchar_t* fileName, int, int) {
  HostServices* s = host_services();
  return s && fileName ? s->modules().load_resources(fileName) : nullptr;
}

bool BmUtResource::freeDll(HINSTANCE instance) {
  HostServices* s = host_services();
  return s && instance && s->modules().free_resources(instance);
}

// Returns the characters written without the terminator, or 0 on failure. A null module stands for
// the running program, whose path is read from /proc/self/exe and needs no session.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::string path;
  if (!module) {
    std::error_code ec;
    path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return 0;
  } else {
    HostServices* s = host_services();
    // Checked before from_handle, because the handle is dereferenced next and one the manager does
    // not know may point anywhere.
    if (!s || !s->modules().knows(module)) return 0;
    path = brimlo::mod::from_handle(module)->path;
  }
  std::wstring wide = brimlo::text::widen(path);
  // As on the desktop: a path longer than the buffer is cut to fit.
  std::size_t n = std::min<std::size_t>(wide.size(), size - 1);
  std::wmemcpy(buffer, wide.data(), n);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

HMODULE bmrxInstanceOfAddress(const void* address) {
  HostServices* s = host_services();
  Dl_info info{};
  // dladdr returns 0 when no loaded object contains the address. Otherwise dli_fbase is that
  // object's load base, so any function or static variable inside a module leads to its instance.
  if (!s || !address || !dladdr(address, &info)) return nullptr;
  return brimlo::mod::to_handle(s->modules().instance_at(info.dli_fbase));
}
