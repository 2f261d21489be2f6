// resource_access.h - the module's resource library: its handle, texts by
// number, and switching the class library's resources to it.
#pragma once

#include "brimlo/afx_string.h"
#include "brimlo/win_types.h"

/// The resource library; null until initialisation loaded it.
extern HINSTANCE g_hResourceDll;

/// Loads the resource library of the module this code is built into: the
/// module's file name with its extension replaced by "Res.dll". False when
/// it cannot be loaded.
bool LoadModuleResources();
/// Releases the library LoadModuleResources loaded.
void FreeModuleResources();

/// String-table entry id of the resource library; empty when it does not exist.
CString LoadResourceString(UINT id);

/// While it lives, the resource library is the current resource handle.
class CResourceSwitch {
 public:
  CResourceSwitch();
  ~CResourceSwitch();
  CResourceSwitch(const CResourceSwitch&) = delete;
  CResourceSwitch& operator=(const CResourceSwitch&) = delete;

 private:
  HINSTANCE m_previous;
};
