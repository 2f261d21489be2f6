// name_index.cpp - layer records by folded name.
#include "model/name_index.h"

#include "brimlo/bm_ut_text.h"

std::size_t CNameIndex::CFoldedHash::operator()(std::wstring_view name) const {
  std::size_t hash = 14695981039346656037ull;  // FNV-1a over the folded characters
  for (wchar_t c : name) hash = (hash ^ static_cast<std::size_t>(bmutFoldChar(c))) * 1099511628211ull;
  return hash;
}

bool CNameIndex::CFoldedEqual::operator()(std::wstring_view a, std::wstring_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && bmutFoldChar(a[i]) != bmutFoldChar(b[i])) return false;
  return true;
}

void CNameIndex::Build(const CObList& records) {
  m_byName.clear();
  m_byName.reserve(static_cast<std::size_t>(records.GetCount()));
  for (POSITION pos = records.GetHeadPosition(); pos;)
    Add(static_cast<CLyrRcd*>(const_cast<CObject*>(records.GetNext(pos))));
}

void CNameIndex::Add(CLyrRcd* record) {
  const std::wstring_view name(record->m_name.GetString(), static_cast<std::size_t>(record->m_name.GetLength()));
  CEntry& entry = m_byName[name];
  if (!entry.m_first)
    entry.m_first = record;
  else
    entry.m_more.push_back(record);
}
