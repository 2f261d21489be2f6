// resource_access.cpp - texts by number and the resource switch.
#include "entry/resource_access.h"

#include <vector>

#include "brimlo/afx_module.h"
#include "brimlo/bm_rx_modules.h"
#include "brimlo/win_module.h"
#include "brimlo/win_resources.h"

HINSTANCE g_hResourceDll = nullptr;

namespace {

constexpr DWORD kPathChars = 1024;

/// The resource library's file name: the module's name with its last four
/// characters (the extension and its dot) replaced by "Res.dll".
CString ResourceLibraryName(const CString& modulePath) {
  int keep = modulePath.GetLength() >= 4 ? modulePath.GetLength() - 4 : 0;
  CString path = modulePath.Left(keep) + L"Res.dll";
  int slash = path.ReverseFind(L'/');
  return slash < 0 ? path : path.Mid(slash + 1);
}

}  // namespace

bool LoadModuleResources() {
  wchar_t modulePath[kPathChars];
  DWORD length = GetModuleFileNameW(BmThisModule(), modulePath, kPathChars);
  g_hResourceDll = nullptr;
  if (length == 0) return false;
  g_hResourceDll = BmUtResource::loadDll(ResourceLibraryName(CString(modulePath, static_cast<int>(length))), 0, 0);
  return g_hResourceDll != nullptr;
}

void FreeModuleResources() {
  BmUtResource::freeDll(g_hResourceDll);
  g_hResourceDll = nullptr;
}

CString LoadResourceString(UINT id) {
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(g_hResourceDll);
  CString text;
  // Grow the buffer until the entry fits: a full buffer may mean a cut text.
  std::vector<wchar_t> buffer(512);
  for (;;) {
    int length = LoadStringW(g_hResourceDll, id, buffer.data(), static_cast<int>(buffer.size()));
    if (length < static_cast<int>(buffer.size()) - 1) {
      text = CString(buffer.data(), length);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  AfxSetResourceHandle(previous);
  return text;
}

CResourceSwitch::CResourceSwitch() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(g_hResourceDll); }

CResourceSwitch::~CResourceSwitch() { AfxSetResourceHandle(m_previous); }
