// stratmap_scripted.cpp - NOVI-STRATMAP: translates the working drawing with
// the mappings saved in a file, without any dialog.
#include "brimlo/bm_ed.h"
#include "brimlo/bm_ed_script.h"
#include "dialogs/stratmap.h"
#include "engine/preparation.h"
#include "entry/resource_access.h"
#include "entry/script_functions.h"
#include "entry/utility.h"

namespace {

constexpr int kDefaultFlags = 15;
constexpr int kMaxFlags = 31;

/// The file was not found: its name and the folders searched.
void ReportNotFound(const CString& fileName) {
  wchar_t* folders = nullptr;
  if (bmedFindFileFolders(fileName, &folders) != RTNORM) folders = nullptr;
  CString message;
  message.Format(LoadResourceString(24).GetString(), fileName.GetString(), folders ? folders : L"");
  brim_free(folders);
  // Printed as plain text: the name may hold a percent sign.
  bmutPrintf(L"%s", message.GetString());
}

/// Checks the arguments: a file name found along the search path and flags
/// 0 to 31 (15 when absent or not an integer). Prints the message of the
/// first fault and answers false.
bool ReadArguments(wchar_t (&found)[MAX_PATH], int& flags) {
  const resbuf* args = bmedGetArgs();
  CString fileName;
  if (args && args->restype == RTSTR) {
    fileName = args->resval.rstring;
    args = args->rbnext;
  }
  if (fileName.IsEmpty()) {
    bmutPrintf(LoadResourceString(38));
    return false;
  }
  if (bmedFindFile(fileName, found, MAX_PATH) != RTNORM) {
    ReportNotFound(fileName);
    return false;
  }
  flags = kDefaultFlags;
  // A long integer is an integer too: 100000 is out of range, not absent.
  if (args && (args->restype == RTSHORT || args->restype == RTLONG)) {
    const long long value = args->restype == RTSHORT ? args->resval.rint : args->resval.rlong;
    if (value < 0 || value > kMaxFlags) {
      bmutPrintf(LoadResourceString(39));
      return false;
    }
    flags = static_cast<int>(value);
  }
  return true;
}

enum class Outcome { kTranslated, kNothingMapped, kUnreadable };

/// The translation itself.
Outcome Translate(const wchar_t* path, int flags) {
  CUndoEchoGuard bracket;
  bracket.Begin();
  BmDbObjectId layerZero, previous;
  MakeLayerZeroCurrent(layerZero, previous);
  // The layers unreferenced at start only choose the icons of the dialog's
  // From list and feed its purge command; without a dialog nothing reads
  // them, so the drawing is not searched for them (a walk over every object).
  CResourceSwitch resources;

  CStratmap state;
  state.m_layerZeroId = layerZero;
  state.m_previousClayer = previous;
  state.m_colorBylayer = (flags & 1) != 0;
  state.m_ltypeBylayer = (flags & 2) != 0;
  state.m_transBlocks = (flags & 4) != 0;
  state.m_writeLog = (flags & 8) != 0;
  state.ReadSourceLayers();

  state.m_standardsFile = path;
  CObList mapped(10);
  // A standard that cannot be read is a failure, not a drawing that needs nothing.
  if (!state.LoadStandardsFile(state.m_standardsFile, mapped)) {
    state.RestoreLayerStates();
    return Outcome::kUnreadable;
  }
  bool translated = false;
  if (AnyMapped(state.m_sourceLayers)) {
    state.UpdateTargetLayers();
    // Targets the host refused leave their sources unmapped.
    translated = AnyMapped(state.m_sourceLayers);
    if (translated) {
      state.RelayerObjects();
      if (state.m_writeLog) state.WriteLog();
      state.EraseTranslatedSources();
    }
  }
  // Linetypes copied for targets that nothing maps go again: a run that
  // translates nothing leaves the drawing as it was.
  if (!translated) EraseUnusedLinetypes(state.m_importedLinetypes);
  state.RestoreLayerStates();
  (void)state.ReportTranslation();
  state.RecordTranslation();
  return translated ? Outcome::kTranslated : Outcome::kNothingMapped;
}

}  // namespace

int StratmapScripted() {
  try {
    wchar_t found[MAX_PATH];
    int flags = 0;
    if (!ReadArguments(found, flags)) return RSERR;
    const Outcome outcome = Translate(found, flags);
    if (outcome == Outcome::kUnreadable) return RSERR;
    if (outcome == Outcome::kTranslated)
      bmedRetT();
    else
      bmedRetNil();
    return RSRSLT;
  } catch (...) {
    return RSERR;
  }
}
