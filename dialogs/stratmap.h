// stratmap.h - CStratmap, the translator's main dialog. It holds the whole
// translation state, whose operations work without a window: the scripted
// translation builds one and never shows it.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "brimlo/afx_collections.h"
#include "brimlo/afx_image_list.h"
#include "brimlo/afx_string.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_object_id_array.h"
#include "brimlo/bm_ui.h"
#include "engine/layer_index.h"
#include "files/mapping_table.h"
#include "model/layer_record.h"
#include "model/name_index.h"
#include "model/pattern_rules.h"


class CStratmap : public CBmUiDialog {
 public:
  CStratmap();
  ~CStratmap() override;
  CStratmap(const CStratmap&) = delete;
  CStratmap& operator=(const CStratmap&) = delete;

  // Mapping model.
  void ReadSourceLayers();
  /// Maps each given unmapped source record (CLyrRcd*) to the target.
  void MapLayers(const CObList& sources, CLyrRcd* target);
  /// Maps From-view sources to same-named targets; appends them to mapped.
  void MapSameNames(CObList& mapped);
  /// Unmaps the source with that layer id; a null id unmaps every source.
  void UnmapLayer(BmDbObjectId layerId);
  void PurgeUnreferencedAtStart();
  void RestoreLayerStates();
  /// Appends a pattern rule unless one of that pattern (ignoring case) and
  /// target exists; true when it was appended.
  bool AddPatternRule(const CString& pattern, CLyrRcd* target);
  /// Keeps a file's pattern rules and maps by them, in their order, every
  /// source that is still unmapped; appends those sources to mapped.
  void AdoptPatternRules(const std::vector<CPatternRule>& rules, CObList& mapped);

  // Translation engine.
  /// Creates or updates every mapped target layer; a target the host refuses
  /// is reported and its sources are unmapped.
  void UpdateTargetLayers();
  /// The layouts, and the blocks when m_transBlocks, under one layer index.
  void RelayerObjects();
  void RelayerLayouts();
  void RelayerBlocks();
  /// Moves an entity open for writing to its target layer when its layer is mapped.
  void RelayerEntity(BmDbEntity* entity);
  /// The same for an entity open for reading, opened for writing only when
  /// its layer is mapped; false when it cannot be opened for writing.
  bool RelayerIfMapped(BmDbEntity* entity);
  /// The index of the walk under way; null outside one.
  const CLayerIndex* LayerIndex() const { return m_layerIndex.get(); }
  void PruneViewportFreezeList(BmDbViewport* viewport);
  /// Erases the mapped source layers that the translation emptied, except the
  /// definition-points layer and those that are an applied target themselves.
  void EraseTranslatedSources();
  /// The summary of the translation on the command line; also its text.
  CString ReportTranslation();

  // Mapping files.
  /// Loads the target layers and saved mappings of a file; appends the
  /// source records it mapped to mapped.
  bool LoadStandardsFile(const CString& path, CObList& mapped);
  /// LoadStandardsFile for a table of rows (.csv).
  bool LoadMappingTable(const CString& path, CObList& mapped);
  /// The mappings as a mapping file holds them: each target with a mapped
  /// source or a pattern rule, with its source names and then its patterns.
  /// The targets of pattern rules come first, in the rules' order, so that
  /// a file read back tries the patterns in the same order.
  CMappingTable BuildMappingTable() const;
  /// Asks for a file and writes the mappings into it; true when every
  /// mapping was saved. On failure m_saveFailure says why (it stays empty
  /// when the user chose no file).
  bool SaveMappings();
  CString m_saveFailure;

  // Translation log.
  void WriteLog();
  /// The layers mapped and those left unchanged, for the drawing's row of a
  /// batch report (the columns of DeclareReportColumns).
  void RecordTranslation() const;

  // Settings.
  /// Reads the stored settings, or stores the defaults on first use.
  void LoadSettings();

  // The dialog's lists and buttons; each does nothing without a window.
  /// Brings Map, Remove, Save and Edit in line with the lists and the state.
  void UpdateControls();
  /// Rebuilds the From list; autoWidth fits its column to the longest name.
  void FillFromList(bool autoWidth);
  /// Rebuilds the To list and enables Map same when some target has an
  /// unmapped source of the same name.
  void FillToList();
  /// The To list's tip tells the selected target's description.
  void ShowTargetDescription();
  /// Inserts (refresh false) or rewrites (refresh true) Mappings row index.
  void SetMappingRow(int index, CLyrRcd* source, bool refresh);

  /// Runs the layer edit dialog: a new target layer (isNew) or the target
  /// of the first selected mapping.
  void EditTargetLayer(bool isNew);
  /// The settings button: the settings dialog, then the preview brought in
  /// line with ViewLayers.
  void OnSettings();

  /// Selects the From items that match the filter box's pattern.
  void SelectMatchingLayers();
  /// Load: the chosen files' target layers and saved mappings.
  void OnLoad();

  BOOL OnInitDialog() override;
  int ShowHelpTopic() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  /// Small icons of the From and To lists.
  CImageList m_imageList;

  // Settings.
  unsigned int m_viewLayers = 0;
  unsigned int m_colorBylayer = 1;
  unsigned int m_ltypeBylayer = 1;
  unsigned int m_transparencyBylayer = 1;
  unsigned int m_transBlocks = 1;
  unsigned int m_writeLog = 1;

  // What the translation must remember and restore.
  bool m_partiallyOpened = false;
  /// Mappings column last sorted ascending; -1 after a descending sort.
  int m_sortColumn = 0;

  CListCtrl m_listTo;
  CListCtrl m_listFrom;
  CListCtrl m_listMap;

  BmDbObjectId m_previousClayer;
  BmDbObjectId m_layerZeroId;
  BmDbObjectIdArray m_purgeableAtStart{0, 8};
  BmDbObjectIdArray m_importedLinetypes{0, 8};
  CString m_standardsFile;
  CString m_drawingPath;
  bool m_colorDependentPlotStyles = false;
  CString m_previousClayerName;

  CRecordPool m_sourceRecords;  ///< owns the records of m_sourceLayers
  CObList m_sourceLayers{10};
  CObList m_targetLayers{10};
  /// Saved source names that are patterns, in the order they were loaded or
  /// made; saved again with the mappings.
  std::vector<CPatternRule> m_patternRules;
  /// The rules by target and folded pattern, so that none is kept twice.
  std::unordered_set<std::wstring> m_patternKeys;
  /// m_sourceLayers by name; rebuilt whenever records join or leave the list.
  CNameIndex m_sourceIndex;

  /// What the translation did, counted as it was done.
  struct CTranslationCounts {
    int m_layersMapped = 0;
    long long m_objectsMoved = 0;
    int m_layersErased = 0;
  } m_counts;
  bool m_mappingsSaved = true;
  bool m_mapSameAvailable = false;

  /// Image-list indices of the icons of the From and To lists.
  int m_iconUsedLayer = -1;
  int m_iconUnusedLayer = -1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  /// Translate: runs the translation and closes the dialog.
  void OnOK() override;
  void OnCancel() override;

  /// The close box: the clean-up of Cancel, then the default processing.
  void OnClose();
  void OnMappingColumnClick(NMHDR* header, LRESULT* result);
  void OnTranslate();
  void OnNewTarget();
  void OnEditTarget();
  void OnMappingDoubleClick(NMHDR* header, LRESULT* result);
  void OnFromDoubleClick(NMHDR* header, LRESULT* result);
  void OnToDoubleClick(NMHDR* header, LRESULT* result);

  // Commands on the mappings and the From selection.
  void OnMap();
  void OnMapSame();
  void OnRemoveSelected();
  void OnRemoveAll();
  void OnPurgeUnreferenced();
  /// Map pattern: the filter box's pattern becomes a rule for the selected
  /// target, and maps the From layers it matches.
  void OnMapPattern();
  void OnSelectAll();
  void OnClearSelection();
  void OnFilterChange();
  void OnSelectMatching() { SelectMatchingLayers(); }
  void OnSave() { (void)SaveMappings(); }
  void OnContextMenu(CWnd* pWnd, CPoint pos);

  // The preview follows the lists' selection and focus.
  void OnFromItemChanged(NMHDR* header, LRESULT* result);
  void OnToItemChanged(NMHDR* header, LRESULT* result);
  void OnMappingItemChanged(NMHDR* header, LRESULT* result);
  void OnFromSetFocus(NMHDR* header, LRESULT* result);
  void OnToSetFocus(NMHDR* header, LRESULT* result);
  void OnMappingSetFocus(NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()

 private:
  /// The clean-up every way out of the dialog shares.
  void EndCleanUp();
  /// Shows the layers of the mapped sources that are keep or that map to
  /// target (one of them null) and hides every other source layer.
  void ShowOnly(const CLyrRcd* keep, const CLyrRcd* target);

  /// What the entity's layer maps to: by the walk's index, else by name.
  CLayerIndex::CAnswer MappedLayerOf(const BmDbEntity* entity);
  void MoveToTarget(BmDbEntity* entity, const CLayerIndex::CAnswer& answer);

  /// The source-layer index of the walk in progress; null outside a walk.
  std::unique_ptr<CLayerIndex> m_layerIndex;
  friend class CLayerIndexScope;
};

/// The preview primitives of the ViewLayers setting.
void HideLayer(CLyrRcd* record);
void ShowLayer(CLyrRcd* record);
/// ShowLayer for a record not shown, HideLayer for one shown.
void ShowIfHidden(CLyrRcd* record);
void HideIfShown(CLyrRcd* record);
/// Makes the layer-table changes visible and redraws.
void ApplyLayerChangesToDisplay();

/// A line weight in hundredths of a millimetre as the Mappings list shows it.
CString FormatLineWeight(int lineWeight);
/// A transparency as a percentage ("0" opaque .. "100" clear).
CString FormatTransparency(BmCmTransparency transparency);
/// The percentage FormatTransparency shows.
unsigned int TransparencyPercent(BmCmTransparency transparency);

/// The current host profile's name, in a module buffer that each call
/// overwrites; empty when it cannot be read.
const wchar_t* GetCurrentProfileName();
