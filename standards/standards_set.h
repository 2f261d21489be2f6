// standards_set.h - CStandardsSet: the standard layers of one or more
// standards files, by name.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "brimlo/afx_string.h"
#include "standards/layer_properties.h"

class CStandardsSet {
 public:
  /// Adds the layers of a standards file (a drawing, standards or template
  /// file); a layer whose name an earlier file gave keeps that file's
  /// properties. False, with the message printed, when the file cannot be read.
  bool Add(const CString& path);

  struct CStandardLayer {
    CLayerProperties m_properties;
    std::size_t m_file;  ///< index into the files added
  };
  /// The standard layer of that name ignoring case; null when none has it.
  const CStandardLayer* Find(const wchar_t* name) const;
  /// The file name (without its folder) of a file added.
  CString FileName(std::size_t file) const;
  /// The file names of the files added, separated by commas.
  CString FileNames() const;

 private:
  std::vector<CString> m_files;
  std::unordered_map<std::wstring, CStandardLayer> m_layers;  ///< by folded name
};
