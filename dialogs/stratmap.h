// stratmap.h - CStratmap, the translator's main dialog. It holds the whole
// translation state, whose operations work without a window: the scripted
// translation builds one and never shows it.
#pragma once

#include <memory>

#include "brimlo/afx_collections.h"
#include "brimlo/afx_image_list.h"
#include "brimlo/afx_string.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_object_id_array.h"
#include "brimlo/bm_ui.h"
#include "model/layer_record.h"
#include "model/name_index.h"

class CLayerIndex;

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

  // Translation engine.
  /// Creates or updates every mapped target layer; a target the host refuses
  /// is reported and its sources are unmapped.
  void UpdateTargetLayers();
  void RelayerLayouts();
  void RelayerBlocks();
  void RelayerEntity(BmDbEntity* entity);
  /// Whether the entity's layer is a mapped source layer.
  bool IsOnMappedLayer(const BmDbEntity* entity);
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
  /// Asks for a file and writes the mappings into it; true when every
  /// mapping was saved. On failure m_saveFailure says why (it stays empty
  /// when the user chose no file).
  bool SaveMappings();
  CString m_saveFailure;

  // Translation log.
  void WriteLog();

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

  CObList m_sourceLayers{10};
  CObList m_targetLayers{10};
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
