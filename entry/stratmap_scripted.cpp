// stratmap_scripted.cpp - NOVI-STRATMAP: translates the working drawing with
// the mappings saved in a file, without any dialog.
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_ed.h"
#include "brimlo/bm_ed_script.h"
#include "dialogs/stratmap.h"
#include "engine/preparation.h"
#include "engine/working_drawing.h"
#include "entry/resource_access.h"
#include "entry/script_functions.h"
#include "entry/utility.h"

namespace {

constexpr int kDefaultFlags = 15;
constexpr int kMaxFlags = 31;

/// Checks the arguments: a file name found along the search path and flags
/// 0 to 31 (15 when absent or not a short integer). Prints the message of
/// the first fault and answers false.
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
    bmutPrintf(LoadResourceString(24));
    return false;
  }
  flags = kDefaultFlags;
  if (args && args->restype == RTSHORT) {
    if (args->resval.rint < 0 || args->resval.rint > kMaxFlags) {
      bmutPrintf(LoadResourceString(39));
      return false;
    }
    flags = args->resval.rint;
  }
  return true;
}

/// Erases the mapped source layers that the translation emptied. A source
/// that is itself an applied target of the same name is the standard layer
/// the drawing was promised and stays.
void EraseEmptiedSources(CStratmap& state) {
  if (state.m_partiallyOpened) return;
  BmDbDatabase* db = WorkingDatabase();
  CObjectHolder<BmDbLayerTable> table;
  if (db->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return;
  BmDbObjectIdArray ids(0, 8);
  for (POSITION pos = state.m_sourceLayers.GetHeadPosition(); pos;) {
    auto* source = static_cast<CLyrRcd*>(state.m_sourceLayers.GetNext(pos));
    if (!source->m_mapped || !table->has(source->m_name)) continue;
    if (source->m_target->m_applied && source->m_target->m_name.CompareNoCase(source->m_name) == 0) continue;
    BmDbObjectId id;
    CheckStatus(table->getAt(source->m_name, id));
    ids.append(id);
  }
  // Erasing makes layer "0" current, which needs the table closed.
  CheckStatus(table.Close());
  (void)db->purge(ids);
  if (!ids.isEmpty()) EraseLayers(ids);
}

/// The translation itself; true when some layer was mapped and translated.
bool Translate(const wchar_t* path, int flags) {
  CUndoEchoGuard bracket;
  bracket.Begin();
  BmDbObjectId layerZero, previous;
  MakeLayerZeroCurrent(layerZero, previous);
  BmDbObjectIdArray purgeable(0, 8);
  CollectPurgeableLayers(purgeable);
  CResourceSwitch resources;

  CStratmap state;
  state.m_layerZeroId = layerZero;
  state.m_previousClayer = previous;
  state.m_purgeableAtStart = purgeable;
  state.m_colorBylayer = (flags & 1) != 0;
  state.m_ltypeBylayer = (flags & 2) != 0;
  state.m_transBlocks = (flags & 4) != 0;
  state.m_writeLog = (flags & 8) != 0;
  state.ReadSourceLayers();

  state.m_standardsFile = path;
  CObList mapped(10);
  (void)state.LoadStandardsFile(state.m_standardsFile, mapped);
  const bool translate = AnyMapped(state.m_sourceLayers);
  if (translate) {
    state.UpdateTargetLayers();
    state.RelayerLayouts();
    if (state.m_transBlocks) state.RelayerBlocks();
    if (state.m_writeLog) state.WriteLog();
    EraseEmptiedSources(state);
  }
  state.RestoreLayerStates();
  return translate;
}

}  // namespace

int StratmapScripted() {
  try {
    wchar_t found[MAX_PATH];
    int flags = 0;
    if (!ReadArguments(found, flags)) return RSERR;
    if (Translate(found, flags))
      bmedRetT();
    else
      bmedRetNil();
    return RSRSLT;
  } catch (...) {
    return RSERR;
  }
}
