// layer_record.cpp - construction of layer records and reading a layer's
// linetype and plot-style names.
#include "model/layer_record.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_ed.h"
#include "entry/resource_access.h"
#include "entry/utility.h"

namespace {

// Makes layer records and reads the linetype and plot-style names that belong in them. CRecordPool
// builds records in place in blocks whose memory stays put, so a pointer it hands out is good
// until the pool is destroyed. CLinetypeNames and CPlotStyleNames stand in front of the plain
// readers and reuse a name already read for the same object.
constexpr UINT kMissingLinetype = 46;

/// The continuous linetype's name, one text that every new record shares:
/// it is longer than a text holds in place.
const CString& ContinuousName() {
  static const CString name(bmdbGetReservedString(BmDb::kContinuous, true));
  return name;
}

}  // namespace

CLyrRcd::CLyrRcd() : CLyrRcd(ContinuousName()) {}

CLyrRcd::CLyrRcd(CString linetype) : m_linetype(std::move(linetype)) { m_color.setColorIndex(7); }

CLyrRcd::~CLyrRcd() = default;

CRecordPool::~CRecordPool() {
  // The slots are raw bytes, so destructors must be called by hand, and only for the first m_used
  // slots, where records were made.
  for (CBlock& block : m_blocks)
    for (std::size_t i = 0; i < block.m_used; ++i)
      std::launder(reinterpret_cast<CLyrRcd*>(block.m_slots[i].m_bytes))->~CLyrRcd();
}

void CRecordPool::AddBlock(std::size_t size) {
  // This form of new leaves the bytes unset, where make_unique would zero them all. When m_blocks
  // grows, only the owning pointers move, not the slots.
  m_blocks.push_back({std::unique_ptr<CSlot[]>(new CSlot[size]), size, 0});
}

std::pair<const void*, std::size_t> CRecordPool::Reserve(std::size_t count) {
  // Free slots are given up when they are too few, since New looks only at the last block: with 24
  // of 1024 used and count 3000, the 1000 left stay empty and a block of 3000 follows.
  if (m_blocks.empty() || m_blocks.back().m_size - m_blocks.back().m_used < count) AddBlock(count);
  const CBlock& block = m_blocks.back();
  return {&block.m_slots[block.m_used], count * sizeof(CSlot)};
}

CLyrRcd* CRecordPool::New() { return New(ContinuousName()); }

CLyrRcd* CRecordPool::New(CString linetype) {
  if (m_blocks.empty() || m_blocks.back().m_used == m_blocks.back().m_size) AddBlock(kBlock);
  CBlock& block = m_blocks.back();
  CLyrRcd* record = new (block.m_slots[block.m_used].m_bytes) CLyrRcd(std::move(linetype));
  // Counted only once the constructor has returned, so that a throw leaves no unfinished record
  // for the pool's destructor.
  ++block.m_used;
  return record;
}

Brim::ErrorStatus GetLayerLinetypeName(const BmDbLayerTableRecord* layer, CString& name) {
  BmDbLinetypeTableRecord* linetype = nullptr;
  Brim::ErrorStatus es = bmdbOpenObject(linetype, layer->linetypeObjectId(), BmDb::kForRead);
  if (es != Brim::eOk) return es;
  // The open checks the object's class; anything else fails above.
  name = linetype->name().c_str();
  // The successful open must be paired with this close; the name is copied first, while the record
  // is open.
  CheckStatus(linetype->close());
  return Brim::eOk;
}

CString ReadLayerLinetypeName(const BmDbLayerTableRecord* layer) {
  CString name;
  if (GetLayerLinetypeName(layer, name) == Brim::eOk) return name;
  name = bmdbGetReservedString(BmDb::kContinuous, true);
  std::wstring missing = layer->missingLinetypeName();
  bmutPrintf(LoadResourceString(kMissingLinetype), layer->name().c_str(), missing.empty() ? L"?" : missing.c_str(),
             name.GetString());
  return name;
}

void CLinetypeNames::Read(const BmDbLayerTableRecord* layer, CString& name) {
  const void* linetype = layer->linetypeObjectId().key();
  // Most layers of a drawing share one linetype: the last one found first.
  if (m_last && m_last->first == linetype) {
    name = m_last->second;
    return;
  }
  if (auto known = m_names.find(linetype); known != m_names.end()) {
    m_last = &*known;
    name = known->second;
    return;
  }
  // Only a name really read enters the map. A null id or a failed read falls through, and its
  // substitute name is not kept.
  if (linetype && GetLayerLinetypeName(layer, name) == Brim::eOk) {
    m_last = &*m_names.emplace(linetype, name).first;
    return;
  }
  // Said for every layer that names it.
  name = ReadLayerLinetypeName(layer);
}

wchar_t* GetLayerPlotStyleName(const BmDbLayerTableRecord* layer) {
  BmString name;
  if (layer->plotStyleName(name) != Brim::eOk) return nullptr;
  wchar_t* copy = nullptr;
  if (bmutNewString(name.kwszPtr(), copy) != Brim::eOk) return nullptr;
  return copy;
}

void CPlotStyleNames::Read(const BmDbLayerTableRecord* layer, CString& name) {
  const void* style = layer->plotStyleNameId().key();
  if (style)
    if (auto known = m_names.find(style); known != m_names.end()) {
      // A style known to have no name leaves the caller's text alone, just as its first read did.
      if (known->second.m_named) name = known->second.m_name;
      return;
    }
  CKnown read;
  if (wchar_t* text = GetLayerPlotStyleName(layer)) {
    read = {true, text};
    // The CString holds its own copy by now, so the malloc'ed text can go.
    std::free(text);
    name = read.m_name;
  }
  // A failed read is stored too, with m_named false, so the style is not asked again. A null id is
  // never stored.
  if (style) m_names.emplace(style, std::move(read));
}

CLyrRcd* FindRecordNamed(const CObList& records, const CString& name) {
  for (POSITION pos = records.GetHeadPosition(); pos;) {
    auto* record = static_cast<CLyrRcd*>(const_cast<CObject*>(records.GetNext(pos)));
    if (record->m_name.CompareNoCase(name) == 0) return record;
  }
  return nullptr;
}

bool AnyMapped(const CObList& sources) {
  for (POSITION pos = sources.GetHeadPosition(); pos;)
    if (static_cast<const CLyrRcd*>(sources.GetNext(pos))->m_mapped) return true;
  return false;
}
