// layer_record.h - CLyrRcd, the layer record every list of the translator
// holds, and the two readers of a layer's linetype and plot-style names.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brimlo/afx_collections.h"
#include "brimlo/afx_string.h"
#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_symbol_table_record.h"

/// One layer by name and translated properties. A source record stands for
/// a layer of the working drawing and may link to its target; a target
/// record stands for a standard layer.
class CLyrRcd : public CObject {
 public:
  CLyrRcd();
  /// A default record of the given linetype name.
  explicit CLyrRcd(CString linetype);
  ~CLyrRcd() override;

  // What the walks over every record read comes first, within the record's
  // first cache line: a walk over tens of thousands of layers then loads one
  // line a record.
  CLyrRcd* m_target = nullptr;  ///< not owned; null while unmapped
  BmDbObjectId m_layerId;
  BmDbObjectId m_destinationId;
  bool m_isDependent = false;
  bool m_isFrozen = false;
  bool m_isLocked = false;
  bool m_isOff = false;
  bool m_inUse = true;
  bool m_shown = true;
  bool m_mapped = false;
  bool m_applied = false;
  bool m_needsRegen = false;
  CString m_name;
  CString m_linetype;
  CString m_plotStyle;
  /// The layer's description; carried from a standard layer to its target.
  CString m_description;
  BmCmColor m_color;
  int m_lineWeight = -1;
  BmCmTransparency m_transparency;
};

/// The source records of one state, made in blocks: a drawing's tens of
/// thousands of layers cost an allocation per block, not one per record.
/// The records live as long as the pool.
class CRecordPool {
 public:
  CRecordPool() = default;
  ~CRecordPool();
  CRecordPool(const CRecordPool&) = delete;
  CRecordPool& operator=(const CRecordPool&) = delete;

  /// Makes room for count more records in one block; the memory the next
  /// records take (address, bytes), for mapping it ahead (CPageMapping).
  std::pair<const void*, std::size_t> Reserve(std::size_t count);
  /// A new default record; of the given linetype name.
  CLyrRcd* New();
  CLyrRcd* New(CString linetype);

 private:
  struct CSlot {
    alignas(CLyrRcd) std::byte m_bytes[sizeof(CLyrRcd)];
  };
  struct CBlock {
    std::unique_ptr<CSlot[]> m_slots;
    std::size_t m_size = 0;
    std::size_t m_used = 0;  ///< records made in the block
  };
  static constexpr std::size_t kBlock = 1024;
  void AddBlock(std::size_t size);
  std::vector<CBlock> m_blocks;
};

/// The name of the layer's linetype; the host's status when it cannot be had.
Brim::ErrorStatus GetLayerLinetypeName(const BmDbLayerTableRecord* layer, CString& name);

/// The name of the layer's linetype; when the layer's linetype cannot be had
/// (the file names one it does not define), the continuous linetype's name,
/// with a message naming the layer and the linetype.
CString ReadLayerLinetypeName(const BmDbLayerTableRecord* layer);

/// Linetype names by linetype, each read once during a walk over many layers.
class CLinetypeNames {
 public:
  /// Sets name to the layer's linetype name, as ReadLayerLinetypeName reads it.
  void Read(const BmDbLayerTableRecord* layer, CString& name);

 private:
  std::unordered_map<const void*, CString> m_names;  ///< by linetype record
  /// The entry found last; the map's entries stay where they are.
  const std::pair<const void* const, CString>* m_last = nullptr;
};

/// A malloc'ed copy of the layer's plot-style name (free it with free), or null.
wchar_t* GetLayerPlotStyleName(const BmDbLayerTableRecord* layer);

/// Plot-style names by plot style, each read once during a walk over many
/// layers (most layers share a few plot styles).
class CPlotStyleNames {
 public:
  /// Sets name to the layer's plot-style name; leaves it as it is when the
  /// layer has none, as GetLayerPlotStyleName answers null.
  void Read(const BmDbLayerTableRecord* layer, CString& name);

 private:
  struct CKnown {
    bool m_named = false;
    CString m_name;
  };
  std::unordered_map<const void*, CKnown> m_names;  ///< by plot-style object
};

/// The first record of the list (CLyrRcd*) named name, ignoring case; null when none is.
CLyrRcd* FindRecordNamed(const CObList& records, const CString& name);
/// Whether some source record of the list is mapped.
bool AnyMapped(const CObList& sources);
