// stratmap.h - CStratmap, the translator's main dialog class. It holds the
// whole translation state, whose operations work without a window: the
// scripted translation builds one and never shows it.
#pragma once

#include <memory>

#include "brimlo/afx_collections.h"
#include "brimlo/afx_string.h"
#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_object_id_array.h"
#include "model/layer_record.h"

class CLayerIndex;

class CStratmap {
 public:
  CStratmap();
  virtual ~CStratmap();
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
  void UpdateTargetLayers();
  void RelayerLayouts();
  void RelayerBlocks();
  void RelayerEntity(BmDbEntity* entity);
  void PruneViewportFreezeList(BmDbViewport* viewport);

  // Mapping files.
  /// Loads the target layers and saved mappings of a file; appends the
  /// source records it mapped to mapped.
  bool LoadStandardsFile(const CString& path, CObList& mapped);
  void SaveMappings();

  // Translation log.
  void WriteLog();

  /// Brings the dialog's buttons in line with the state; nothing without a window.
  void UpdateControls();

  // Settings.
  unsigned int m_viewLayers = 0;
  unsigned int m_colorBylayer = 1;
  unsigned int m_ltypeBylayer = 1;
  unsigned int m_transparencyBylayer = 1;
  unsigned int m_transBlocks = 1;
  unsigned int m_writeLog = 1;

  // What the translation must remember and restore.
  bool m_partiallyOpened = false;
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
  bool m_mappingsSaved = true;
  bool m_mapSameAvailable = false;

 private:
  /// The source-layer index of the walk in progress; null outside a walk.
  std::unique_ptr<CLayerIndex> m_layerIndex;
  friend class CLayerIndexScope;
};

/// The preview primitives of the ViewLayers setting.
void HideLayer(CLyrRcd* record);
void ShowLayer(CLyrRcd* record);
