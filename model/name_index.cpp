// name_index.cpp - layer records by folded name.
#include "model/name_index.h"

#include "brimlo/bm_ut_text.h"

void CNameIndex::Build(const CObList& records) {
  m_byName.clear();
  m_byName.reserve(static_cast<std::size_t>(records.GetCount()));
  for (POSITION pos = records.GetHeadPosition(); pos;)
    Add(static_cast<CLyrRcd*>(const_cast<CObject*>(records.GetNext(pos))));
}

void CNameIndex::Add(CLyrRcd* record) { m_byName[bmutFoldName(record->m_name)].push_back(record); }

const std::vector<CLyrRcd*>& CNameIndex::Named(const wchar_t* name) const {
  static const std::vector<CLyrRcd*> kNone;
  auto it = m_byName.find(bmutFoldName(name));
  return it == m_byName.end() ? kNone : it->second;
}

CLyrRcd* CNameIndex::First(const wchar_t* name) const {
  const std::vector<CLyrRcd*>& records = Named(name);
  return records.empty() ? nullptr : records.front();
}

CLyrRcd* CNameIndex::FirstMapped(const wchar_t* name) const {
  for (CLyrRcd* record : Named(name))
    if (record->m_mapped) return record;
  return nullptr;
}
