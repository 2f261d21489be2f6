// stratmap_state.cpp - the translation state: construction, destruction and
// reading the working drawing's layers into source records.
#include <memory>
#include <utility>
#include <vector>

#include "brimlo/bm_db_symbol_table.h"
#include "dialogs/stratmap.h"
#include "engine/layer_index.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"
#include "model/id_set.h"
#include "model/page_mapping.h"
#include "model/prefetch.h"

namespace {

void DeleteRecords(CObList& list) {
  for (POSITION pos = list.GetHeadPosition(); pos;) delete static_cast<CLyrRcd*>(list.GetNext(pos));
  list.RemoveAll();
}

}  // namespace

/// The main dialog's template; the command makes the module's resource
/// library current around construction and the modal run.
constexpr UINT kMainDialogTemplate = 101;

CStratmap::CStratmap() : CBmUiDialog(kMainDialogTemplate, nullptr, nullptr) {
  BmDbDatabase* db = WorkingDatabase();
  m_partiallyOpened = db->isPartiallyOpened();
  m_colorDependentPlotStyles = db->plotStyleMode();
  m_drawingPath = GetSysVarText(L"DWGPREFIX");
  m_drawingPath += GetSysVarText(L"DWGNAME");
  m_drawingPath.MakeLower();
}

CStratmap::~CStratmap() {
  m_sourceLayers.RemoveAll();  // the pool owns them
  DeleteRecords(m_targetLayers);
}

void CStratmap::ReadSourceLayers() {
  BmDbDatabase* db = WorkingDatabase();
  CObjectHolder<BmDbLayerTable> table;
  if (db->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return;
  std::unique_ptr<BmDbSymbolTableIterator> iterator = NewRecordIterator(table.Get());
  if (!iterator) return;
  const CIdSet purgeable = IdSetOf(m_purgeableAtStart);
  CLinetypeNames linetypes;
  CPlotStyleNames plotStyles;
  // The ids first, so that each record can be loaded some steps ahead.
  std::vector<BmDbObjectId> ids;
  // The records in list order, each name hashed while its record is in the
  // cache, for the index.
  std::vector<std::pair<CLyrRcd*, std::size_t>> hashed;
  for (; !iterator->done(); iterator->step()) {
    BmDbObjectId id;
    if (iterator->getRecordId(id) != Brim::eOk) break;
    ids.push_back(id);
  }
  hashed.reserve(ids.size());
  // The records first, as the walk fills them, then the index's memory.
  std::vector<std::pair<const void*, std::size_t>> fresh = {m_sourceRecords.Reserve(ids.size()), CapacityOf(hashed)};
  for (const auto& range : m_sourceIndex.Reserve(ids.size())) fresh.push_back(range);
  CPageMapping mapping;
  mapping.Start(std::move(fresh));
  for (std::size_t at = 0; at < ids.size(); ++at) {
    PrefetchRecordsAhead(ids, at);
    const BmDbObjectId id = ids[at];
    // Opened for writing only when the layer is to change (unlocked, or
    // hidden by the preview): a layer that stays as it is is no change.
    CObjectHolder<BmDbLayerTableRecord> layer;
    if (bmdbOpenObject(layer.Out(), id, BmDb::kForRead) != Brim::eOk) break;
    // A linetype the drawing does not define reads as continuous; the walk goes on.
    CString linetype;
    linetypes.Read(layer.Get(), linetype);
    CLyrRcd* record = m_sourceRecords.New(std::move(linetype));
    const std::wstring& name = layer->name();
    record->m_name = CString(name.c_str(), static_cast<int>(name.size()));
    if (id == m_previousClayer) m_previousClayerName = record->m_name;
    record->m_isOff = layer->isOff();
    record->m_isFrozen = layer->isFrozen();
    record->m_isLocked = layer->isLocked();
    record->m_layerId = id;
    record->m_isDependent = layer->isDependent();
    record->m_inUse = record->m_isDependent || !purgeable.count(id);
    record->m_needsRegen = record->m_isFrozen;
    record->m_color = layer->color();
    record->m_lineWeight = layer->lineWeight();
    record->m_transparency = layer->transparency();
    if (!m_colorDependentPlotStyles) plotStyles.Read(layer.Get(), record->m_plotStyle);
    record->m_target = nullptr;
    CLyrRcd* added = record;
    m_sourceLayers.AddTail(added);
    hashed.emplace_back(added, CNameIndex::NameHash(added->m_name));
    const bool hide = m_viewLayers && id != m_layerZeroId;
    if ((hide || added->m_isLocked) && layer->upgradeOpen() != Brim::eOk) break;
    // The preview starts with every layer but "0" hidden.
    if (hide) {
      (void)layer->setIsFrozen(false);
      (void)layer->setIsOff(true);
      added->m_shown = false;
    }
    // Every layer stays unlocked while the state exists.
    (void)layer->setIsLocked(false);
    CheckStatus(layer.Close());
  }
  iterator.reset();
  CheckStatus(table.Close());
  mapping.Settle();
  m_sourceIndex.Build(hashed);
  ApplyLayerChangesToDisplay();
}
