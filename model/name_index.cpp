// name_index.cpp - layer records by folded name.
#include "model/name_index.h"

#include "brimlo/bm_ut_text.h"

std::wstring CNameIndex::Key(const wchar_t* name) { return bmutFoldName(name); }

void CNameIndex::Build(const CObList& records) {
  m_byName.clear();
  m_byName.reserve(static_cast<std::size_t>(records.GetCount()));
  for (POSITION pos = records.GetHeadPosition(); pos;)
    Add(static_cast<CLyrRcd*>(const_cast<CObject*>(records.GetNext(pos))));
}

void CNameIndex::Add(CLyrRcd* record) {
  CEntry& entry = m_byName[Key(record->m_name)];
  if (!entry.m_first)
    entry.m_first = record;
  else
    entry.m_more.push_back(record);
}
