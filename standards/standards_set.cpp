// standards_set.cpp - reading the layers of standards files.
#include "standards/standards_set.h"

#include <memory>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_ed.h"
#include "brimlo/bm_ut_text.h"
#include "entry/resource_access.h"
#include "entry/utility.h"

namespace {

// Builds the table of standard layers from files opened as separate databases, and answers lookups
// by name. Each entry holds copied properties and the index of the file it came from, so that a
// report line can name that file after its database is gone.
constexpr UINT kCannotRead = 15;

}  // namespace

bool CStandardsSet::Add(const CString& path) {
  auto file = std::make_unique<BmDbDatabase>(false, true);
  Brim::ErrorStatus es = file->readDwgFile(path, BmDb::kForReadAndAllShare, false, nullptr);
  if (es != Brim::eOk) {
    CString line;
    line.Format(LoadResourceString(kCannotRead).GetString(), path.GetString(), brimErrorStatusText(es));
    bmutPrintf(L"%s", line.GetString());
    return false;
  }
  const bool namedPlotStyles = !file->plotStyleMode();
  const std::size_t index = m_files.size();
  // Reached only after a successful read, so unreadable files take no index and are absent from
  // FileNames. The index taken just before is this path's position.
  m_files.push_back(path);
  (void)ForEachLayer(file.get(), [&](const BmDbLayerTableRecord* layer) {
    // try_emplace leaves an existing entry alone, so the order in which files are added decides
    // which one wins.
    if (!layer->isDependent())
      m_layers.try_emplace(bmutFoldName(layer->name().c_str()),
                           CStandardLayer{PropertiesOf(layer, namedPlotStyles), index});
  });
  return true;
}

const CStandardsSet::CStandardLayer* CStandardsSet::Find(const wchar_t* name) const {
  // Must fold the name just as Add does, or no key would match.
  auto it = m_layers.find(bmutFoldName(name));
  return it == m_layers.end() ? nullptr : &it->second;
}

CString CStandardsSet::FileName(std::size_t file) const {
  const CString& path = m_files[file];
  // For /std/office.dws the last slash is at 4, so the name starts at 5; without a slash, -1 + 1
  // gives 0 and the whole path is returned.
  return path.Mid(path.ReverseFind(L'/') + 1);
}

CString CStandardsSet::FileNames() const {
  CString names;
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    if (i > 0) names += L", ";
    names += FileName(i);
  }
  return names;
}
