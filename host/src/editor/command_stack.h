// command_stack.h - the registered commands in their groups, and how the
// command line finds one by what the user typed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brimlo/bm_rx_modules.h"

namespace brimlo::mod {
struct Module;
}

namespace brimlo::editor {

class Session;

class Command : public BmEdCommand {
 public:
  /// The host's own commands say whether they succeeded and why not.
  using HostBody = std::function<bool(Session&, std::wstring& reason)>;

  const wchar_t* globalName() const override { return global_.c_str(); }
  const wchar_t* localName() const override { return local_.c_str(); }
  const wchar_t* groupName() const override { return group_.c_str(); }
  int commandFlags() const override { return flags_; }
  void commandUndef(bool undefined) override { undefined_ = undefined; }

  std::wstring group_, global_, local_;
  int flags_ = 0;
  BmRxFunctionPtr body_ = nullptr;
  HostBody host_body_;
  mod::Module* module_ = nullptr;
  bool undefined_ = false;
};

class CommandStack : public BmEdCommandStack {
 public:
  /// The module that registers (the running one) is asked for on each add.
  explicit CommandStack(std::function<mod::Module*()> running_module) : running_module_(std::move(running_module)) {}

  Brim::ErrorStatus addCommand(const wchar_t* groupName, const wchar_t* globalName, const wchar_t* localName,
                               int commandFlags, BmRxFunctionPtr body, BmEdUIContext* uiContext, int functionCode,
                               const BmRxResourceInstance& resourceInstance, BmEdCommand** command) override;
  Brim::ErrorStatus removeGroup(const wchar_t* groupName) override;
  BmEdCommand* lookupGlobalCmd(const wchar_t* globalName) const override;
  BmEdCommand* lookupLocalCmd(const wchar_t* localName) const override;

  Brim::ErrorStatus add_host_command(const std::wstring& group, const std::wstring& name, Command::HostBody body);

  /// What the user typed: an optional "." and "_" in either order, then the
  /// name; with "_" the global name counts, without it the local name.
  /// Ignores case. Null when nothing matches.
  Command* find(const std::wstring& typed) const;

  /// Drops every command a module registered (it is going away).
  void remove_module(const mod::Module* module);

 private:
  Command* lookup(const std::wstring& name, bool global) const;

  std::function<mod::Module*()> running_module_;
  std::vector<std::unique_ptr<Command>> commands_;  ///< newest last; lookups prefer the newest
};

}  // namespace brimlo::editor
