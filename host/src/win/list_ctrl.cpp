// list_ctrl.cpp - CListCtrl: messages to a list view.
#include <string>

#include "brimlo/afx_controls.h"
#include "brimlo/afx_image_list.h"

namespace {

LPARAM ptr(const void* p) { return reinterpret_cast<LPARAM>(p); }
// Widens through INT_PTR so that a negative index is sign-extended: -1 arrives as a WPARAM with
// all bits set, and list_proc's cast back to int yields -1 again.
WPARAM idx(int i) { return static_cast<WPARAM>(static_cast<INT_PTR>(i)); }

}  // namespace

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, idx(nCol), ptr(pColumn)));
}

int CListCtrl::InsertColumn(int nCol, LPCWSTR heading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column;
  column.mask = LVCF_TEXT | LVCF_FMT;
  // Inserting a column only copies the text, so nothing is written through the const_cast; a null
  // heading becomes an empty one.
  column.pszText = const_cast<LPWSTR>(heading ? heading : L"");
  column.fmt = nFormat;
  // -1 stands for "not given" and leaves the mask bit clear. Without LVCF_WIDTH, list_proc sizes
  // the column to its heading text plus padding, whereas a passed 0 would make it zero pixels
  // wide.
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, idx(nCol))); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNW, idx(nCol), ptr(pColumn)));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNW, idx(nCol), ptr(pColumn)));
}
int CListCtrl::GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, idx(nCol))); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  // The width travels in the low 16 bits and is read back as a signed short, so widths up to 32767
  // arrive whole, and LVSCW_AUTOSIZE (-1) goes out as 0xFFFF and comes back as -1.
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, idx(nCol), MAKELPARAM(cx, 0)));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}

int CListCtrl::InsertItem(const LVITEM* pItem) { return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, ptr(pItem))); }
int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
// The mask decides which of the arguments count: the shorter overloads pass zeros for what they do
// not name, and these are ignored because their bits are not in the mask.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCWSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
  LVITEM item;
  item.mask = nMask;
  item.iItem = nItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  item.state = nState;
  item.stateMask = nStateMask;
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, idx(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, ptr(pItem))); }
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, ptr(pItem))); }
// For nSubItem above 0 the list applies only the text; image, state and lParam belong to the whole
// item and take effect with nSubItem 0.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCWSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
  LVITEM item;
  item.mask = nMask;
  item.iItem = nItem;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  item.iImage = nImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  std::wstring buffer(256, L'\0');
  // Retries with a doubled buffer until the text surely fits. A count of size - 1 may mean a cut
  // text, so 255 characters in the first 256-character buffer cause a second pass with 512, while
  // 254 return at once.
  for (;;) {
    LVITEM item;
    item.iSubItem = nSubItem;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    int copied = static_cast<int>(SendMessage(LVM_GETITEMTEXTW, idx(nItem), ptr(&item)));
    if (copied < static_cast<int>(buffer.size()) - 1) return CString(buffer.c_str(), copied);
    buffer.resize(buffer.size() * 2);
  }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const {
  LVITEM item;
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return static_cast<int>(SendMessage(LVM_GETITEMTEXTW, idx(nItem), ptr(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText) {
  LVITEM item;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPWSTR>(lpszText ? lpszText : L"");
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, idx(nItem), ptr(&item)));
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  // Goes through the list's ordinary item change, so the parent can refuse it, which gives FALSE;
  // storing the value already there succeeds without a notification.
  return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, idx(nItem), static_cast<LPARAM>(nMask)));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item;
  // The mask names the bits to touch and the state their new values: state 0 with mask
  // LVIS_SELECTED deselects and leaves the focus alone. Item -1 addresses every item.
  item.state = nState;
  item.stateMask = nMask;
  return SetItemState(nItem, &item);
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, idx(nItem), ptr(pItem)));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, idx(nItem), static_cast<LPARAM>(nFlags)));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
// A position is index + 1, so that the first item is not null.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  // A search that finds nothing gives -1, and -1 + 1 is the null position that ends a caller's
  // loop.
  return reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(-1, LVNI_SELECTED) + 1));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int index = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
  // The following selected item is looked up before this one is returned: with rows 3 and 7
  // selected, pos 4 returns 3 and becomes 8, then 8 returns 7 and becomes null. Deleting row 3 in
  // between would shift row 7 to 6 and leave pos one too far.
  pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(index, LVNI_SELECTED) + 1));
  return index;
}
int CListCtrl::GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int iIndex) {
  return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(iIndex)));
}
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
  // The search begins after nStart, so -1 is needed to include the first item.
  return static_cast<int>(SendMessage(LVM_FINDITEMW, idx(nStart), ptr(pFindInfo)));
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
  return static_cast<int>(SendMessage(LVM_HITTEST, 0, ptr(pHitTestInfo)));
}
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info;
  info.pt = pt;
  int item = HitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return item;
}
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  if (!lpRect) return FALSE;
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, idx(nItem), ptr(lpRect)));
}
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, idx(nItem), bPartialOK));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  // The callback receives the items' lParam values, not their indexes, so each item needs its data
  // set before sorting.
  return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
}
int CListCtrl::GetStringWidth(LPCWSTR lpsz) const {
  return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHW, 0, ptr(lpsz)));
}
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  // The zero wParam means "no mask", so the new style replaces all the bits; the former style is
  // returned.
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  auto old = reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                  reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
  // Gives back the list that was attached before; it is detached here, not destroyed. A null
  // pImageList detaches it without a successor.
  return CImageList::FromHandle(old);
}
CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}
