// resource_access.cpp - texts by number and the resource switch.
#include "entry/resource_access.h"

#include <vector>

#include "brimlo/afx_module.h"
#include "brimlo/win_resources.h"

HINSTANCE g_hResourceDll = nullptr;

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
