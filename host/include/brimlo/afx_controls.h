// afx_controls.h - the controls of a dialog: CStatic, CButton, CEdit,
// CComboBox, CListCtrl with CHeaderCtrl, and CToolTipCtrl. They hold no data
// of their own: every call is a message to the window. GetDlgItem of a
// control without a permanent object gives a temporary of the control's class.
#pragma once

#include "brimlo/afx_collections.h"
#include "brimlo/afx_wnd.h"

class CImageList;

class CStatic : public CWnd {
 public:
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
};

class CButton : public CWnd {
 public:
  /// BST_UNCHECKED or BST_CHECKED: check boxes have two states, and setting any
  /// state but BST_UNCHECKED checks them.
  int GetCheck() const;
  void SetCheck(int nCheck);
  UINT GetState() const;
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
};

class CEdit : public CWnd {
 public:
  /// Limits what typing may enter; 0 is the largest limit.
  void SetLimitText(UINT nMax);
  void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
  UINT GetLimitText() const;
  /// Selects characters nStartChar up to nEndChar (-1: to the end; a start of -1 removes the selection).
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void GetSel(int& nStartChar, int& nEndChar) const;
  DWORD GetSel() const;
  /// Replaces the selection as typing would (EN_UPDATE, EN_CHANGE).
  void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);
  void Clear() { ReplaceSel(L""); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  /// Scrolls the caret into view.
  void ScrollCaret() { SendMessage(EM_SCROLLCARET); }
};

class CComboBox : public CWnd {
 public:
  /// Index of the new item (sorted place with CBS_SORT); CB_ERR for null text.
  int AddString(LPCWSTR lpszString);
  int InsertString(int nIndex, LPCWSTR lpszString);
  /// The number of items left; CB_ERR for a bad index.
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  /// Selects an item (-1: none) and shows its text in the field; the index or CB_ERR.
  int SetCurSel(int nSelect);
  int GetLBText(int nIndex, LPWSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  /// The first item after nStartAfter (-1: from the start) whose text begins
  /// with the text, case ignored, searching round the list; CB_ERR when none.
  int FindString(int nStartAfter, LPCWSTR lpszString) const;
  /// The same for the whole text, case ignored.
  int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const;
  /// FindString, then selects what it found; the index or CB_ERR (the selection stays).
  int SelectString(int nStartAfter, LPCWSTR lpszString);
  BOOL LimitText(int nMaxChars);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int nStartChar, int nEndChar);
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
};

class CHeaderCtrl : public CWnd {
 public:
  int GetItemCount() const;
};

/// A list view. Items are addressed by index; column 0 is the item's text,
/// the other columns are sub-items. Changing an item's state notifies the
/// parent with LVN_ITEMCHANGING and LVN_ITEMCHANGED (old and new state).
class CListCtrl : public CWnd {
 public:
  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  /// A width, or LVSCW_AUTOSIZE (widest text) or LVSCW_AUTOSIZE_USEHEADER.
  BOOL SetColumnWidth(int nCol, int cx);
  CHeaderCtrl* GetHeaderCtrl() const;

  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCWSTR lpszItem);
  int InsertItem(int nItem, LPCWSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCWSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCWSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText);
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  UINT GetItemState(int nItem, UINT nMask) const;
  /// nItem -1 changes every item.
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL SetItemState(int nItem, LVITEM* pItem);
  /// The next item after nItem (-1: from the start) with the LVNI_ flags; -1 when none.
  int GetNextItem(int nItem, int nFlags) const;
  UINT GetSelectedCount() const;
  /// The first selected item as index + 1; null when none is selected.
  POSITION GetFirstSelectedItemPosition() const;
  /// The selected item at pos; pos moves on to the next selected item (null after the last).
  int GetNextSelectedItem(POSITION& pos) const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  /// Scrolls until the item is visible (entirely, unless bPartialOK).
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  /// Sorts the items with the comparison (negative: item 1 first) on their item data.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  int GetStringWidth(LPCWSTR lpsz) const;
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageList) const;
};

/// Tool tips for the controls of a window. Headless: the texts are kept, and
/// the driver reads the text of a control's tip.
class CToolTipCtrl : public CWnd {
 public:
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  BOOL AddTool(CWnd* pWnd, LPCWSTR lpszText = nullptr, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  void Activate(BOOL bActivate);
  void RelayEvent(LPMSG lpMsg);
  void SetMaxTipWidth(int iWidth);
  int GetToolCount() const;
};
