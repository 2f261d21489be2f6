// module_manager.h - modules the host loaded, their entry points and the
// resource libraries they asked for.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brimlo/bm_rx_modules.h"
#include "modules/instance.h"

namespace brimlo::mod {

/// One loaded module. Its address is the application packet the module's
/// entry point receives.
struct Module {
  std::unique_ptr<Instance> instance;
  BmRxEntryPointFunc entry = nullptr;
  const void* base = nullptr;                ///< where the loader mapped it
  std::map<int, int (*)()> function_bodies;  ///< by function code
  bool locked = true;
  bool mdi_aware = false;
  std::wstring file_name() const;
};

class ModuleManager {
 public:
  /// Sends a message to a module's entry point for every open drawing.
  using DocumentWalker = std::function<void(const std::function<void()>&)>;

  explicit ModuleManager(DocumentWalker for_each_document);
  ~ModuleManager();
  ModuleManager(const ModuleManager&) = delete;
  ModuleManager& operator=(const ModuleManager&) = delete;

  /// Loads a module, initialises it and tells it about every open drawing.
  /// Null with the reason when it cannot be loaded or its entry fails (it is
  /// then unloaded again).
  Module* load(const std::string& path, std::string& error);
  /// Message 4 for every open drawing, then 2, then the module goes.
  void unload(Module* module);
  void unload_all();
  /// Sends a message to every module (a drawing opened or closing).
  void broadcast(BmRx::AppMsgCode message);

  const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }
  Module* find(const void* packet) const;
  Module* find_by_base(const void* base) const;

  /// The module whose code runs now: its entry, a command or a function.
  Module* running() const { return running_.empty() ? nullptr : running_.back(); }
  class Running {
   public:
    Running(ModuleManager& manager, Module* module) : manager_(manager) { manager_.running_.push_back(module); }
    ~Running() { manager_.running_.pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    ModuleManager& manager_;
  };

  /// Folders searched for resource libraries after the asking module's own.
  std::vector<std::string>& module_path() { return module_path_; }

  HINSTANCE load_resources(const std::wstring& file_name);
  bool free_resources(HINSTANCE instance);
  /// True for a handle of a loaded module or resource library.
  bool knows(HINSTANCE instance) const;
  Instance* instance_at(const void* base) const;

  /// Called before a module's code goes, so the host can drop what it
  /// registered (commands, functions).
  std::function<void(Module*)> on_unload;
  /// Told of a resource library that was found but cannot be read.
  std::function<void(const std::string&)> on_warning;

 private:
  BmRx::AppRetCode send(Module& module, BmRx::AppMsgCode message);
  void drop(Module* module);

  DocumentWalker for_each_document_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<std::unique_ptr<Instance>> resource_libraries_;
  std::map<const Instance*, const void*> resource_bases_;
  std::vector<Module*> running_;
  std::vector<std::string> module_path_;
};

}  // namespace brimlo::mod
