// host_commands.cpp - saving, undoing and switching layer states from the command line.
#include "editor/host_commands.h"

#include <filesystem>

#include "brimlo/brimlo_db.h"
#include "editor/drawing_files.h"
#include "editor/session.h"
#include "support/text.h"

namespace brimlo::editor {

namespace {

constexpr wchar_t kGroup[] = L"BRIMLO";

// Drops any run of leading _ and . characters, so _.FREEZE and FREEZE choose the same option. It
// is meant for option words; layer and file names are taken as typed.
std::wstring upper_option(std::wstring word) {
  while (!word.empty() && (word.front() == L'_' || word.front() == L'.')) word.erase(0, 1);
  return text::folded(word);
}

bool qsave(Session& s, std::wstring& reason) {
  Document* doc = s.current();
  // An untitled drawing has no path the user chose, so it is turned away before save_document
  // would use doc->path().
  if (!doc->titled()) {
    reason = L"QSAVE: the drawing has no file yet; use SAVEAS";
    return false;
  }
  return save_document(s, *doc, doc->path(), reason);
}

bool saveas(Session& s, std::wstring& reason) {
  std::wstring path;
  // The file name is the next input of the command; an empty one counts as missing.
  if (!s.take_input(path) || path.empty()) {
    reason = L"SAVEAS: a file name is expected";
    return false;
  }
  return save_document(s, *s.current(), path, reason);
}

// Shared by U and UNDO with a number. Undo being off or having nothing to take back prints a line
// and succeeds; only a failed restore fails the command.
bool undo_groups(Session& s, int count, std::wstring& reason) {
  Document& doc = *s.current();
  if (!doc.undo().enabled()) {
    s.console().print(L"\nUndo is switched off.\n");
    return true;
  }
  Brim::ErrorStatus status;
  // The number of groups undone and the status come back separately, so zero groups with eOk means
  // an empty journal and not an error.
  int done = doc.undo().undo(count, status);
  if (status != Brim::eOk) {
    reason = L"UNDO: the drawing cannot be restored: " + std::wstring(brimErrorStatusText(status));
    return false;
  }
  if (done == 0) s.console().print(L"\nNothing to undo.\n");
  return true;
}

bool u(Session& s, std::wstring& reason) { return undo_groups(s, 1, reason); }

bool undo(Session& s, std::wstring& reason) {
  std::wstring word;
  if (!s.take_input(word)) {
    reason = L"UNDO: an option is expected (BEgin, ENd, Control or a number)";
    return false;
  }
  UndoJournal& journal = s.current()->undo();
  std::wstring option = upper_option(word);
  if (option == L"BE" || option == L"BEGIN") {
    // With the journal off BEgin does nothing but still succeeds, so scripts that bracket their
    // work in BEgin and ENd run either way.
    if (journal.enabled()) journal.begin_explicit();
    return true;
  }
  if (option == L"E" || option == L"EN" || option == L"END") {
    journal.end_explicit();
    return true;
  }
  if (option == L"C" || option == L"CONTROL") {
    std::wstring mode;
    s.take_input(mode);
    // The same folding as for the option, so _N, N and None are read alike.
    mode = upper_option(mode);
    if (mode == L"N" || mode == L"NONE") {
      journal.set_enabled(false);
      return true;
    }
    if (mode == L"A" || mode == L"ALL") {
      journal.set_enabled(true);
      return true;
    }
    reason = L"UNDO Control: All or None is expected";
    return false;
  }
  wchar_t* end = nullptr;
  long count = std::wcstol(word.c_str(), &end, 10);
  // The number is read from the word as typed and must use all of it: 12x stops at x and falls
  // through to the error, as do 0 and negative numbers. The cap keeps the cast to int in range, so
  // 5000000000 becomes 1073741824.
  if (end && *end == 0 && !word.empty() && count > 0) return undo_groups(s, static_cast<int>(std::min(count, 1L << 30)), reason);
  reason = L"UNDO: unknown option \"" + word + L"\"";
  return false;
}

// One row per option: apply makes the change and shown completes the printed sentence. A new state
// needs only a row in kLayerStates, but the error texts in layer_command list the options by hand.
struct LayerState {
  const wchar_t* option;
  const wchar_t* shown;
  Brim::ErrorStatus (*apply)(BmDbLayerTableRecord& layer);
  // Marks states the current layer may not take; layer_for checks it.
  bool freezes = false;
};
constexpr LayerState kLayerStates[] = {
    {L"ON", L"on", [](BmDbLayerTableRecord& l) { return l.setIsOff(false); }},
    {L"OFF", L"off", [](BmDbLayerTableRecord& l) { return l.setIsOff(true); }},
    {L"FREEZE", L"frozen", [](BmDbLayerTableRecord& l) { return l.setIsFrozen(true); }, true},
    {L"THAW", L"thawed", [](BmDbLayerTableRecord& l) { return l.setIsFrozen(false); }},
    {L"LOCK", L"locked", [](BmDbLayerTableRecord& l) { return l.setIsLocked(true); }},
    {L"UNLOCK", L"unlocked", [](BmDbLayerTableRecord& l) { return l.setIsLocked(false); }},
};

/// The layer of that name, checked for the state; a null id with the reason.
BmDbObjectId layer_for(BmDbDatabase& db, const LayerState& state, const std::wstring& name, std::wstring& reason) {
  BmDbLayerTable* table = nullptr;
  BmDbObjectId id;
  if (db.getSymbolTable(table, BmDb::kForRead) != Brim::eOk) {
    reason = L"-LAYER: the drawing has no layer table";
    return {};
  }
  Brim::ErrorStatus found = table->getIdAt(name.c_str(), id);
  // Closed before the result is looked at, so that no path returns with the table still open.
  table->close();
  if (found != Brim::eOk) {
    reason = L"-LAYER: no layer named \"" + name + L"\"";
    return {};
  }
  // Only a row with freezes set is stopped here; the current layer can still be turned off or
  // locked.
  if (state.freezes && id == db.clayer()) {
    reason = L"-LAYER: the current layer \"" + name + L"\" cannot be frozen";
    return {};
  }
  return id;
}

/// -LAYER OPTION NAME [OPTION NAME ...]: the changes are changes of the
/// drawing like any other, so that U takes the input back. Every pair is
/// checked before the first change.
bool layer_command(Session& s, std::wstring& reason) {
  BmDbDatabase& db = s.current()->db();
  // Holds ids and not open records, so one layer may be named twice: each record is opened and
  // closed in its own turn.
  std::vector<std::pair<const LayerState*, BmDbObjectId>> changes;
  std::wstring word;
  if (!s.take_input(word)) {
    reason = L"-LAYER: an option is expected (ON, OFF, FREEZE, THAW, LOCK or UNLOCK) and a layer name";
    return false;
  }
  // Each round takes an option and its name, and the loop ends when no input is left. OFF A FREEZE
  // B gives two changes; if B does not exist the command fails here and A stays on.
  do {
    std::wstring option = upper_option(word);
    const LayerState* state = nullptr;
    for (const LayerState& candidate : kLayerStates)
      if (option == candidate.option) state = &candidate;
    if (!state) {
      reason = L"-LAYER: unknown option \"" + word + L"\" (ON, OFF, FREEZE, THAW, LOCK or UNLOCK)";
      return false;
    }
    std::wstring name;
    if (!s.take_input(name) || name.empty()) {
      reason = L"-LAYER " + std::wstring(state->option) + L": a layer name is expected";
      return false;
    }
    BmDbObjectId id = layer_for(db, *state, name, reason);
    // layer_for has already filled in the reason.
    if (id.isNull()) return false;
    changes.emplace_back(state, id);
  } while (s.take_input(word));
  // Applied in the order typed, so after ON A OFF A layer A is off. A failure in this loop returns
  // at once, with the earlier pairs already applied and printed.
  for (const auto& [state, id] : changes) {
    BmDbLayerTableRecord* layer = nullptr;
    Brim::ErrorStatus status = bmdbOpenObject(layer, id, BmDb::kForWrite);
    if (status != Brim::eOk) {
      reason = L"-LAYER: the layer cannot be changed: " + std::wstring(brimErrorStatusText(status));
      return false;
    }
    // Copied while the record is open, since the messages below are built after close.
    std::wstring name = layer->name();
    status = state->apply(*layer);
    layer->close();
    if (status != Brim::eOk) {
      reason = L"-LAYER: layer \"" + name + L"\": " + std::wstring(brimErrorStatusText(status));
      return false;
    }
    s.console().print(L"\nLayer \"" + name + L"\" is " + state->shown + L".\n");
  }
  return true;
}

}  // namespace

// The functions get the session with each call and keep nothing between calls. They use
// s.current() unchecked, so they must run only while a drawing is open.
void add_host_commands(Session& session) {
  CommandStack& stack = session.commands();
  (void)stack.add_host_command(kGroup, L"QSAVE", qsave);
  (void)stack.add_host_command(kGroup, L"SAVEAS", saveas);
  (void)stack.add_host_command(kGroup, L"U", u);
  (void)stack.add_host_command(kGroup, L"UNDO", undo);
  (void)stack.add_host_command(kGroup, L"-LAYER", layer_command);
}

}  // namespace brimlo::editor
