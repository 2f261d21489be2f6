// cdc.cpp - CDC and CClientDC over the fixed text model.
#include "brimlo/afx_gdi.h"
#include "brimlo/afx_wnd.h"

// Holds a device context handle: Attach refuses a second handle, and Detach gives the handle up
// and leaves the object empty. CClientDC gets its window's context on construction and releases it
// on destruction, detaching first so the base object keeps no released handle.
BOOL CDC::Attach(HDC dc) {
  if (m_hDC || !dc) return FALSE;
  m_hDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  return dc;
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
  SIZE size;
  GetTextExtentPoint32W(m_hDC, text ? text : L"", count, &size);
  return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }

CClientDC::CClientDC(CWnd* pWnd) : hwnd_(pWnd ? pWnd->m_hWnd : nullptr) { Attach(::GetDC(hwnd_)); }

CClientDC::~CClientDC() { ::ReleaseDC(hwnd_, Detach()); }
