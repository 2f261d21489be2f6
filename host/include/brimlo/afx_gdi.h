// afx_gdi.h - device contexts (CDC, CClientDC) for text measurement, and the
// wait cursor (CWaitCursor).
#pragma once

#include "brimlo/afx_string.h"
#include "brimlo/win_gdi.h"

class CWnd;

class CDC {
 public:
  CDC() = default;
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL Attach(HDC dc);
  HDC Detach();

  /// The text's size under the fixed text model (win_gdi.h).
  CSize GetTextExtent(LPCWSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const;
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  int GetDeviceCaps(int index) const;
  HGDIOBJ SelectObject(HGDIOBJ object);
};

/// The device context of a window's client area for the life of the object.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 private:
  HWND hwnd_ = nullptr;
};

/// Shows the wait cursor from construction to destruction; nests.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore();
};

/// How many wait cursors are shown now (0: the normal cursor).
int BmWaitCursorDepth();
