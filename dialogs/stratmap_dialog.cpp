// stratmap_dialog.cpp - the main dialog as a window: its message map, control
// binding and initialisation (layout, icons, columns, first contents).
#include <cmath>

#include "brimlo/afx_win.h"
#include "brimlo/bm_ui.h"
#include "dialogs/control_ids.h"
#include "dialogs/dialog_help.h"
#include "dialogs/mapping_columns.h"
#include "dialogs/stratmap.h"
#include "entry/resource_access.h"

namespace {

// These are ids in the resource library, not list indexes. OnInitDialog passes each one through
// AddIcon and keeps the index it gets in m_iconUsedLayer or m_iconUnusedLayer.
constexpr UINT kIconUsedLayer = 107;
constexpr UINT kIconUnusedLayer = 108;

/// How each control follows the dialog's size: flags (1 right, 2 down,
/// 16 wider, 32 taller) by a percentage of the growth.
struct LayoutRule {
  int control;
  // A sum of the bits above: 3 moves the control right and down, 48 makes it wider and taller.
  DWORD flags;
  int percent;
};
// The two upper lists share the growth. When the dialog gets 100 wider and 60 taller,
// IDC_FROM_LIST (48, 50) grows by 50 and 30, while IDC_TO_LIST (49, 50) grows the same and also
// moves right by 50. A control has two rows when its directions need different percentages:
// IDC_NEW goes down by half the growth but right by all of it.
constexpr LayoutRule kLayout[] = {
    {IDC_FROM_GROUP, 48, 50},  {IDC_FROM_LIST, 48, 50}, {IDC_FILTER_LABEL, 2, 50}, {IDC_FILTER, 18, 50},
    {IDC_SELECT, 3, 50},       {IDC_TO_GROUP, 49, 50},  {IDC_TO_LIST, 49, 50},     {IDC_MAP_SAME, 3, 50},
    {IDC_MAP, 3, 50},          {IDC_NEW, 2, 50},        {IDC_NEW, 1, 100},         {IDC_LOAD, 2, 50},
    {IDC_LOAD, 1, 100},        {IDC_MAP_GROUP, 16, 100}, {IDC_MAP_GROUP, 34, 50},  {IDC_MAP_LIST, 16, 100},
    {IDC_MAP_LIST, 34, 50},    {IDC_EDIT, 3, 100},      {IDC_REMOVE, 3, 100},      {IDC_SAVE, 3, 100},
    {IDC_SETTINGS, 2, 100},    {IDC_TRANSLATE, 3, 100}, {IDCANCEL, 3, 100},        {ID_HELP, 3, 100},
};

/// An icon of the resource library appended to the list; its index.
int AddIcon(CImageList& list, UINT id) {
  HICON icon = CKvUiRm::Icon(CKvUiRmId(id));
  int index = list.Add(icon);
  // The image list keeps its own copy of the picture, so the handle is released here.
  if (icon) DestroyIcon(icon);
  return index;
}

}  // namespace

// Some handlers serve both a button and a menu command, so a change to OnLoad or OnEditTarget
// affects both. The LVN_ITEMCHANGED handlers also run when code changes a row, not only on a
// user's click.
BEGIN_MESSAGE_MAP(CStratmap, CBmUiDialog)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_HELP, &CStratmap::ShowHelpTopic)
  ON_BN_CLICKED(IDC_TRANSLATE, &CStratmap::OnTranslate)
  ON_BN_CLICKED(IDC_MAP, &CStratmap::OnMap)
  ON_BN_CLICKED(IDC_MAP_SAME, &CStratmap::OnMapSame)
  ON_BN_CLICKED(IDC_REMOVE, &CStratmap::OnRemoveSelected)
  ON_COMMAND(ID_MAP_REMOVE, &CStratmap::OnRemoveSelected)
  ON_COMMAND(ID_MAP_REMOVE_ALL, &CStratmap::OnRemoveAll)
  ON_BN_CLICKED(IDC_SAVE, &CStratmap::OnSave)
  ON_BN_CLICKED(IDC_LOAD, &CStratmap::OnLoad)
  ON_COMMAND(ID_TO_LOAD, &CStratmap::OnLoad)
  ON_BN_CLICKED(IDC_NEW, &CStratmap::OnNewTarget)
  ON_COMMAND(ID_TO_NEW, &CStratmap::OnNewTarget)
  ON_BN_CLICKED(IDC_EDIT, &CStratmap::OnEditTarget)
  ON_COMMAND(ID_MAP_EDIT, &CStratmap::OnEditTarget)
  ON_BN_CLICKED(IDC_SETTINGS, &CStratmap::OnSettings)
  ON_BN_CLICKED(IDC_SELECT, &CStratmap::OnSelectMatching)
  ON_EN_CHANGE(IDC_FILTER, &CStratmap::OnFilterChange)
  ON_COMMAND(ID_FROM_SELECT_ALL, &CStratmap::OnSelectAll)
  ON_COMMAND(ID_FROM_CLEAR_SELECTION, &CStratmap::OnClearSelection)
  ON_COMMAND(ID_FROM_PURGE, &CStratmap::OnPurgeUnreferenced)
  ON_COMMAND(ID_FROM_MAP_PATTERN, &CStratmap::OnMapPattern)
  ON_NOTIFY(NM_DBLCLK, IDC_MAP_LIST, &CStratmap::OnMappingDoubleClick)
  ON_NOTIFY(NM_DBLCLK, IDC_FROM_LIST, &CStratmap::OnFromDoubleClick)
  ON_NOTIFY(NM_DBLCLK, IDC_TO_LIST, &CStratmap::OnToDoubleClick)
  ON_NOTIFY(LVN_COLUMNCLICK, IDC_MAP_LIST, &CStratmap::OnMappingColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_FROM_LIST, &CStratmap::OnFromItemChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_TO_LIST, &CStratmap::OnToItemChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_MAP_LIST, &CStratmap::OnMappingItemChanged)
  ON_NOTIFY(NM_SETFOCUS, IDC_FROM_LIST, &CStratmap::OnFromSetFocus)
  ON_NOTIFY(NM_SETFOCUS, IDC_TO_LIST, &CStratmap::OnToSetFocus)
  ON_NOTIFY(NM_SETFOCUS, IDC_MAP_LIST, &CStratmap::OnMappingSetFocus)
END_MESSAGE_MAP()

void CStratmap::DoDataExchange(CDataExchange* pDX) {
  CBmUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TO_LIST, m_listTo);
  DDX_Control(pDX, IDC_FROM_LIST, m_listFrom);
  DDX_Control(pDX, IDC_MAP_LIST, m_listMap);
}

BOOL CStratmap::OnInitDialog() {
  SetDialogName(L"BmStratmap");
  // The base class runs DoDataExchange, which binds the three list members to their windows. Calls
  // on those lists must therefore come after this line.
  CBmUiDialog::OnInitDialog();

  UseStratmapContextHelp(*this);

  // Sixteen pixels scaled to the monitor and rounded: 24 at a scale of 1.5.
  const int iconSize = static_cast<int>(std::lround(16 * CKvUiHiDpi::GetMonitorDpiXScale(nullptr)));
  m_imageList.Create(iconSize, iconSize, ILC_MASK | ILC_COLOR4, 6, 3);
  m_listFrom.SetImageList(&m_imageList, LVSIL_SMALL);
  m_listTo.SetImageList(&m_imageList, LVSIL_SMALL);
  m_iconUsedLayer = AddIcon(m_imageList, kIconUsedLayer);
  m_iconUnusedLayer = AddIcon(m_imageList, kIconUnusedLayer);

  for (const LayoutRule& rule : kLayout) SetControlProperty(rule.control, rule.flags, rule.percent);

  LoadSettings();

  m_listFrom.InsertColumn(0, L"", LVCFMT_LEFT);
  m_listTo.InsertColumn(0, L"", LVCFMT_LEFT);
  // The table ends at the entry whose heading id is 0, so a new column goes before that entry. A
  // column's number in the list is its index in the table.
  for (int i = 0; g_mappingColumns[i].m_headingId != 0; ++i) {
    CString heading = LoadResourceString(g_mappingColumns[i].m_headingId);
    m_listMap.InsertColumn(i, heading, LVCFMT_LEFT, g_mappingColumns[i].m_width);
  }
  // Needs the columns to exist already. OnOK calls the counterpart, SaveColumnSizes, for the same
  // list.
  GetColumnSizes(IDC_MAP_LIST);

  // This call replaces the whole extended style, so a further LVS_EX_ flag has to be combined
  // here.
  for (CListCtrl* list : {&m_listFrom, &m_listTo, &m_listMap}) list->SetExtendedStyle(LVS_EX_FULLROWSELECT);

  ReadSourceLayers();
  FillFromList(true);

  m_listFrom.SetFocus();
  // On an empty list these two calls fail without effect. Otherwise they send LVN_ITEMCHANGED at
  // once, so whatever OnFromItemChanged uses must be ready by now.
  m_listFrom.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  m_listFrom.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

  // UpdateControls does not touch these two buttons, so their starting state is set here.
  GetDlgItem(IDC_SELECT)->EnableWindow(FALSE);
  GetDlgItem(IDC_MAP_SAME)->EnableWindow(FALSE);
  // Reads the selection counts, so it follows the selecting of the first row.
  UpdateControls();
  // FALSE tells the dialog manager that the focus was set here. With TRUE it would move it to the
  // first control in tab order.
  return FALSE;
}

// Gives the button and IDOK one path. The dialog can still be open afterwards: OnOK returns early
// when the question is cancelled or saving fails.
void CStratmap::OnTranslate() { OnOK(); }
