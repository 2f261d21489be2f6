// command_stack.cpp - registering, removing and finding commands.
#include "editor/command_stack.h"

#include "support/text.h"

// Keeps the commands in one list in order of registration and resolves names from its newest entry
// back. Modules register a function pointer through addCommand, the host a callable through
// add_host_command; both refuse a name already taken in the same group. find strips the prefix
// from what was typed and leaves the search to lookup.
BMRX_DEFINE_MEMBERS(BmEdCommand, BmRxObject)
BMRX_DEFINE_MEMBERS(BmEdCommandStack, BmRxObject)

const BmRxResourceInstance BmRxResourceInstance::empty{};

namespace brimlo::editor {

namespace {
bool same(const std::wstring& a, const std::wstring& b) { return text::equal_ignoring_case(a, b); }
}  // namespace

Brim::ErrorStatus CommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                           const wchar_t* localName, int commandFlags, BmRxFunctionPtr body,
                                           BmEdUIContext*, int, const BmRxResourceInstance&,
                                           BmEdCommand** command) {
  // Cleared before the checks, so a caller that passes a pointer reads null after any refusal.
  if (command) *command = nullptr;
  if (!groupName || !*groupName || !globalName || !*globalName || !body) return Brim::eInvalidInput;
  std::wstring local = localName && *localName ? localName : globalName;
  // Names clash only within a group. Another group may register the same name, and lookup then
  // returns the later one.
  for (const auto& c : commands_)
    if (same(c->group_, groupName) && (same(c->global_, globalName) || same(c->local_, local)))
      return Brim::eDuplicateKey;
  auto c = std::make_unique<Command>();
  c->group_ = groupName;
  c->global_ = globalName;
  c->local_ = local;
  c->flags_ = commandFlags;
  c->body_ = body;
  c->module_ = running_module_ ? running_module_() : nullptr;
  // The pointer survives growth of the vector, which moves only the unique_ptrs, and ends when the
  // command is removed.
  if (command) *command = c.get();
  commands_.push_back(std::move(c));
  return Brim::eOk;
}

Brim::ErrorStatus CommandStack::add_host_command(const std::wstring& group, const std::wstring& name,
                                                 Command::HostBody body) {
  for (const auto& c : commands_)
    if (same(c->group_, group) && same(c->global_, name)) return Brim::eDuplicateKey;
  auto c = std::make_unique<Command>();
  c->group_ = group;
  c->global_ = name;
  c->local_ = name;
  c->host_body_ = std::move(body);
  commands_.push_back(std::move(c));
  return Brim::eOk;
}

Brim::ErrorStatus CommandStack::removeGroup(const wchar_t* groupName) {
  if (!groupName) return Brim::eInvalidInput;
  std::size_t before = commands_.size();
  std::erase_if(commands_, [&](const auto& c) { return same(c->group_, groupName); });
  return commands_.size() == before ? Brim::eKeyNotFound : Brim::eOk;
}

void CommandStack::remove_module(const mod::Module* module) {
  // Host commands carry a null module, so without the second test a null argument would remove
  // them all.
  std::erase_if(commands_, [&](const auto& c) { return c->module_ == module && module; });
}

Command* CommandStack::lookup(const std::wstring& name, bool global) const {
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
    const Command& c = **it;
    // Skipping instead of stopping lets an older command of the same name show through.
    if (c.undefined_) continue;
    if (same(global ? c.global_ : c.local_, name)) return it->get();
  }
  return nullptr;
}

BmEdCommand* CommandStack::lookupGlobalCmd(const wchar_t* globalName) const {
  return globalName ? lookup(globalName, true) : nullptr;
}

BmEdCommand* CommandStack::lookupLocalCmd(const wchar_t* localName) const {
  return localName ? lookup(localName, false) : nullptr;
}

Command* CommandStack::find(const std::wstring& typed) const {
  std::size_t i = 0;
  bool dot = false, underscore = false;
  // Takes at most one of each prefix character: "_.LINE" looks up the global name LINE, while
  // "..LINE" stops after one dot and looks up the local name ".LINE".
  while (i < typed.size() && i < 2) {
    if (typed[i] == L'.' && !dot) dot = true;
    else if (typed[i] == L'_' && !underscore) underscore = true;
    else break;
    ++i;
  }
  std::wstring name = typed.substr(i);
  if (name.empty()) return nullptr;
  return lookup(name, underscore);
}

}  // namespace brimlo::editor
