// module_manager.cpp - loading modules with the dynamic loader, their entry
// messages, and the resource libraries they load.
#include "modules/module_manager.h"

#include <dlfcn.h>

#include <filesystem>

#include "resources/library.h"
#include "resources/library_abi.h"
#include "support/text.h"

namespace brimlo::mod {

namespace fs = std::filesystem;

std::wstring Module::file_name() const { return text::widen(fs::path(instance->path).filename().string()); }

ModuleManager::ModuleManager(DocumentWalker for_each_document) : for_each_document_(std::move(for_each_document)) {}

// Unloading sends messages and calls on_unload, so whatever for_each_document_ and on_unload refer
// to must still be alive here. Modules go first, while the resource libraries are still open to
// their exit code.
ModuleManager::~ModuleManager() {
  unload_all();
  for (auto& lib : resource_libraries_)
    if (lib->dl) dlclose(lib->dl);
}

// The load address of the shared object that contains symbol, or null when dladdr finds none.
static const void* base_of(const void* symbol) {
  Dl_info info{};
  return dladdr(symbol, &info) ? info.dli_fbase : nullptr;
}

BmRx::AppRetCode ModuleManager::send(Module& module, BmRx::AppMsgCode message) {
  // While the entry runs, running() names this module, which lets load_resources search its folder
  // first. Nested sends stack, and the outer module is current again afterwards.
  Running running(*this, &module);
  return module.entry(message, &module);
}

Module* ModuleManager::load(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  if (ec || !fs::is_regular_file(full, ec)) {
    error = path + ": no such module file";
    return nullptr;
  }
  // Compares the files themselves, not the spelling of their paths, so a symbolic link to a loaded
  // module is refused too.
  for (const auto& m : modules_)
    if (fs::equivalent(m->instance->path, full, ec)) {
      error = path + ": the module is loaded already";
      return nullptr;
    }
  // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a command;
  // RTLD_LOCAL keeps the module's symbols from resolving references in libraries loaded later.
  void* dl = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* why = dlerror();
    error = why ? why : path + ": cannot be loaded";
    return nullptr;
  }
  auto entry = reinterpret_cast<BmRxEntryPointFunc>(dlsym(dl, BMRX_ENTRY_POINT_NAME));
  if (!entry) {
    dlclose(dl);
    error = path + ": not a module (it exports no " BMRX_ENTRY_POINT_NAME ")";
    return nullptr;
  }
  auto module = std::make_unique<Module>();
  module->instance = std::make_unique<Instance>();
  module->instance->path = full.string();
  module->instance->dl = dl;
  module->entry = entry;
  module->base = base_of(reinterpret_cast<const void*>(entry));
  Module* m = module.get();
  // Listed before its first message, so that find and find_by_base already know the module when
  // its entry calls back into the host. The packet address stays valid as the vector grows, since
  // the vector holds only pointers.
  modules_.push_back(std::move(module));

  if (send(*m, BmRx::kInitAppMsg) != BmRx::kRetOK) {
    error = path + ": the module failed to initialise and was unloaded";
    // A module that failed to initialise gets neither unload message; on_unload still runs for
    // what it had registered.
    drop(m);
    return nullptr;
  }
  for_each_document_([&] { send(*m, BmRx::kLoadDwgMsg); });
  return m;
}

void ModuleManager::unload(Module* module) {
  // The pointer is only compared here, so null or a module already gone is ignored.
  if (!find(module)) return;
  for_each_document_([&] { send(*module, BmRx::kUnloadDwgMsg); });
  send(*module, BmRx::kUnloadAppMsg);
  drop(module);
}

// Last loaded goes first. The list is read afresh each round, because an unload may itself change
// it.
void ModuleManager::unload_all() {
  while (!modules_.empty()) unload(modules_.back().get());
}

void ModuleManager::drop(Module* module) {
  if (on_unload) on_unload(module);
  for (auto it = modules_.begin(); it != modules_.end(); ++it) {
    if (it->get() != module) continue;
    // Copied out because erase destroys the Instance that holds it; the code is unmapped only
    // after the Module is gone.
    void* dl = module->instance->dl;
    modules_.erase(it);
    if (dl) dlclose(dl);
    return;
  }
}

void ModuleManager::broadcast(BmRx::AppMsgCode message) {
  // A copy: a module's answer may not change the list while it is walked.
  std::vector<Module*> all;
  for (const auto& m : modules_) all.push_back(m.get());
  // The find check skips a module that an earlier answer unloaded; one loaded during the walk is
  // not sent this message.
  for (Module* m : all)
    if (find(m)) send(*m, message);
}

Module* ModuleManager::find(const void* packet) const {
  for (const auto& m : modules_)
    if (m.get() == packet) return m.get();
  return nullptr;
}

Module* ModuleManager::find_by_base(const void* base) const {
  for (const auto& m : modules_)
    if (m->base == base) return m.get();
  return nullptr;
}

Instance* ModuleManager::instance_at(const void* base) const {
  if (Module* m = find_by_base(base)) return m->instance.get();
  for (const auto& [lib, lib_base] : resource_bases_)
    if (lib_base == base) return const_cast<Instance*>(lib);
  return nullptr;
}

// Only compares addresses and never reads through the handle, so an arbitrary value can be tested.
bool ModuleManager::knows(HINSTANCE handle) const {
  const Instance* instance = from_handle(handle);
  for (const auto& m : modules_)
    if (m->instance.get() == instance) return true;
  for (const auto& lib : resource_libraries_)
    if (lib.get() == instance) return true;
  return false;
}

HINSTANCE ModuleManager::load_resources(const std::wstring& file_name) {
  if (file_name.empty()) return nullptr;
  std::vector<fs::path> candidates;
  fs::path name(text::narrow(file_name));
  // A name with a folder is tried only as given. A bare "a.so" asked for by /x/m.so is tried as
  // /x/a.so, then in each module_path_ folder in order.
  if (name.has_parent_path()) {
    candidates.push_back(name);
  } else {
    if (Module* asking = running()) candidates.push_back(fs::path(asking->instance->path).parent_path() / name);
    for (const std::string& folder : module_path_) candidates.push_back(fs::path(folder) / name);
  }
  std::error_code ec;
  for (const fs::path& candidate : candidates) {
    if (!fs::is_regular_file(candidate, ec)) continue;
    fs::path full = fs::absolute(candidate, ec);
    void* dl = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A file the loader rejects is passed over silently, while one without a readable table is
    // reported; either way the next candidate gets its turn.
    if (!dl) continue;
    std::string error;
    auto table = res::load_from_library(dl, error);
    if (!table) {
      dlclose(dl);
      if (on_warning) on_warning(full.string() + ": " + (error.empty() ? "holds no resources" : error));
      continue;
    }
    auto instance = std::make_unique<Instance>();
    instance->path = full.string();
    instance->dl = dl;
    instance->resources = std::move(table);
    Dl_info info{};
    void* symbol = dlsym(dl, res::kResourceSourceSymbol);
    // Without this symbol no base is recorded: instance_at cannot find the library, though knows
    // still accepts its handle.
    if (symbol && dladdr(symbol, &info)) resource_bases_[instance.get()] = info.dli_fbase;
    HINSTANCE handle = to_handle(instance.get());
    resource_libraries_.push_back(std::move(instance));
    return handle;
  }
  return nullptr;
}

// Searches resource libraries only, so a module's own handle returns false and stays loaded.
bool ModuleManager::free_resources(HINSTANCE handle) {
  Instance* instance = from_handle(handle);
  for (auto it = resource_libraries_.begin(); it != resource_libraries_.end(); ++it) {
    if (it->get() != instance) continue;
    void* dl = instance->dl;
    resource_bases_.erase(instance);
    // Destroys the resource table while the library is still mapped, hence before dlclose.
    resource_libraries_.erase(it);
    if (dl) dlclose(dl);
    return true;
  }
  return false;
}

}  // namespace brimlo::mod
