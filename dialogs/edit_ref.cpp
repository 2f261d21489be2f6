// edit_ref.cpp - the layer edit dialog: its controls filled from the values
// it was given, and the name and the transparency checked before OK.
#include "dialogs/edit_ref.h"

#include "brimlo/afx_win.h"
#include "brimlo/bm_db_database.h"
#include "brimlo/win_crt.h"
#include "dialogs/control_ids.h"
#include "dialogs/dialog_help.h"
#include "dialogs/stratmap.h"
#include "dialogs/task_question.h"
#include "entry/resource_access.h"
#include "entry/utility.h"

namespace {

constexpr UINT kEditLayerTemplate = 102;
constexpr UINT kHelpTopic = 2;
constexpr UINT kNewLayerCaption = 26;
constexpr UINT kDuplicateNameMessage = 42;
constexpr UINT kUnknownLinetype = 49;
constexpr UINT kInvalidTransparencyText = 51;
constexpr int kMaxNameChars = 512;
constexpr int kDefaultLineWeight = -3;
constexpr int kMaxTransparency = 90;
constexpr const wchar_t* kInvalidTransparencyTask = L"BmStratmap.InvalidTransparencyValue";

/// A whole percentage without sign; empty counts as 0.
bool IsTransparencyText(const CString& text) {
  // Signs, spaces and decimal points fail here, so "-5" and "4.5" are refused. Empty text passes
  // the loop and converts to 0; "90" is accepted and "91" fails the limit below.
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < L'0' || text[i] > L'9') return false;
  return _wtol(text) <= kMaxTransparency;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEditRef, CBmUiDialog)
  ON_COMMAND(ID_HELP, &CEditRef::ShowHelpTopic)
END_MESSAGE_MAP()

CEditRef::CEditRef()
    : CBmUiDialog(kEditLayerTemplate, nullptr, nullptr),
      m_linetype(bmdbGetReservedString(BmDb::kContinuous, false)),
      m_color(BmCm::kByACI) {
  // Together with the Continuous linetype this is what a new layer starts from when no target
  // layer is selected as its template; otherwise EditTargetLayer overwrites both before DoModal.
  m_color.setColorIndex(7);
}

CEditRef::~CEditRef() = default;

// Runs in both directions, and also attaches the control members to their windows. The Fill
// methods and OnInitDialog use those members, so they can work only after the base OnInitDialog
// has made the first exchange.
void CEditRef::DoDataExchange(CDataExchange* pDX) {
  CBmUiDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_LAYER_NAME, m_name);
  DDV_MaxChars(pDX, m_name, kMaxNameChars);
  DDX_CBString(pDX, IDC_LAYER_LINETYPE, m_linetype);
  DDV_MaxChars(pDX, m_linetype, kMaxNameChars);
  DDX_Control(pDX, IDC_LAYER_NAME, m_nameEdit);
  DDX_Control(pDX, IDC_LAYER_COLOR, m_colorCombo);
  DDX_Control(pDX, IDC_LAYER_LINE_WEIGHT, m_lineWeightCombo);
  DDX_Control(pDX, IDC_LAYER_PLOT_STYLE, m_plotStyleCombo);
  DDX_Control(pDX, IDC_LAYER_LINETYPE, m_linetypeCombo);
  DDX_Control(pDX, IDC_LAYER_TRANSPARENCY, m_transparencyCombo);
  m_nameEdit.SetStyleMask(kBmUiEditSymbolName | kBmUiEditReportErrors);
}

BOOL CEditRef::OnInitDialog() {
  SetDialogName(L"BmStratmap:Edit");
  CBmUiDialog::OnInitDialog();

  UseStratmapContextHelp(*this);

  if (m_isNew) SetWindowText(LoadResourceString(kNewLayerCaption));

  FillLinetypes();

  // The choice of special entries has to be made before AddItems builds the list; a layer cannot
  // itself take its colour from a block or a layer.
  m_colorCombo.SetUseByBlock(false);
  m_colorCombo.SetUseByLayer(false);
  m_colorCombo.AddItems();
  m_colorCombo.SetCurSel(m_colorCombo.AddColorToMRU(m_color));
  // Read back from the box, so that the member holds the colour actually selected there.
  m_color = m_colorCombo.GetCurrentItemColor();

  m_lineWeightCombo.SetUseByBlock(false);
  m_lineWeightCombo.SetUseByLayer(false);
  // Unlike the other two special entries, the default weight is a valid value for a layer and
  // stays on offer.
  m_lineWeightCombo.SetUseDefault(true);
  m_lineWeightCombo.AddItems();
  m_lineWeightCombo.SetCurSel(m_lineWeightCombo.FindItemByLineWeight(m_lineWeight));
  m_lineWeight = m_lineWeightCombo.GetCurrentItemLineWeight();

  FillPlotStyles();

  // Layer "0" is in every drawing: as a template it gives its properties, not its name.
  m_nameEdit.SetWindowText(m_isNew && m_name == L"0" ? L"" : m_name.GetString());
  // Edit mode shows the name but locks it, because EditTargetLayer finds the affected mappings by
  // the target's name. OnOK skips the name checks in that mode.
  m_nameEdit.EnableWindow(m_isNew);
  GetDlgItem(IDC_LAYER_NAME_LABEL)->EnableWindow(m_isNew);
  if (m_isNew) FocusName();

  FillTransparencies();
  return TRUE;
}

// With colour-dependent plot styles the box is only switched to that mode and gets no names from
// here; OnOK then leaves m_plotStyle as it was.
void CEditRef::FillPlotStyles() {
  if (m_colorDependentPlotStyles) {
    m_plotStyleCombo.SetColorDependentMode();
    GetDlgItem(IDC_LAYER_PLOT_STYLE_LABEL)->EnableWindow(FALSE);
    return;
  }
  m_plotStyleCombo.SetUseByBlock(false);
  m_plotStyleCombo.SetUseByLayer(false);
  m_plotStyleCombo.SetUseOther(false);
  m_plotStyleCombo.m_useNormal = 0;
  m_plotStyleCombo.m_useNone = 0;
  m_plotStyleCombo.AddItems();
  m_plotStyleCombo.SetNamedMode();
  // The whole name is matched: a name that merely begins another would
  // select that other and store it on OK.
  int index = m_plotStyleCombo.FindStringExact(-1, m_plotStyle);
  if (index == CB_ERR && !m_isNew) {
    // The target keeps a name this drawing does not define.
    m_plotStyleCombo.AddItemToList(m_plotStyle, 0);
    // Searched again because the added name has to be selected by its place in the list, which the
    // first search could not give.
    index = m_plotStyleCombo.FindStringExact(-1, m_plotStyle);
  }
  if (index != CB_ERR) m_plotStyleCombo.SetCurSel(index);
}

// The list offers 0, 10 and so on up to 90, but any whole percentage in the range can be typed.
void CEditRef::FillTransparencies() {
  m_transparencyCombo.SetEditStyleMask(kBmUiEditSelectOnFocus | kBmUiEditInteger);
  m_transparencyCombo.SetRange(0, kMaxTransparency);
  for (int percent = 0; percent <= kMaxTransparency; percent += 10) {
    CString item;
    item.Format(L"%d", percent);
    m_transparencyCombo.AddString(item);
  }
  CString text = FormatTransparency(m_transparency);
  // The text is set before the list is searched, so a value between the steps, such as 35, still
  // shows although no item matches it.
  m_transparencyCombo.SetWindowText(text);
  int index = m_transparencyCombo.FindStringExact(-1, text);
  if (index != CB_ERR) m_transparencyCombo.SetCurSel(index);
}

void CEditRef::FocusName() {
  m_nameEdit.SetFocus();
  m_nameEdit.SetSel(0, -1);
  m_nameEdit.ScrollCaret();
}

// The checks run in turn, and the first that fails puts the focus on its box and returns without
// the base OnOK, which keeps the dialog open. Members may already hold new values by then, so the
// caller must read them only after IDOK.
void CEditRef::OnOK() {
  if (m_isNew && m_nameEdit.IsWindowEnabled()) {
    // The name box reports its own refusal.
    if (!m_nameEdit.Validate()) {
      FocusName();
      return;
    }
    m_nameEdit.GetWindowText(m_name);
    // Case is ignored: with "Walls" among the target layers, "WALLS" is refused as a duplicate.
    for (POSITION pos = m_existingNames.GetHeadPosition(); pos;) {
      if (m_name.CompareNoCase(m_existingNames.GetNext(pos)) != 0) continue;
      CString message = LoadResourceString(kDuplicateNameMessage);
      CBmStandardTaskDialog::ShowDuplicateNameErrorDialog(message, m_name, this);
      FocusName();
      return;
    }
  }

  m_color = m_colorCombo.GetCurrentItemColor();
  // The box takes typed names: only a linetype it lists (the drawing's, with
  // those loaded files brought in) can be given to a layer.
  CString typed;
  m_linetypeCombo.GetWindowText(typed);
  // Empty text is turned away before the search. The search ignores case, so a name typed in
  // another case still finds its item.
  const int listed = typed.IsEmpty() ? CB_ERR : m_linetypeCombo.FindStringExact(-1, typed);
  if (listed == CB_ERR) {
    CString message;
    message.Format(LoadResourceString(kUnknownLinetype).GetString(), typed.GetString());
    ShowStratmapMessage(this, message, MB_OK | MB_ICONERROR);
    m_linetypeCombo.SetFocus();
    return;
  }
  // Selecting the item and reading its text back replaces the typed spelling with the listed one,
  // so the layer gets the name as the drawing writes it.
  m_linetypeCombo.SetCurSel(listed);
  m_linetype = m_linetypeCombo.GetLBString(listed);

  // A weight equal to the current default is kept as the default itself.
  m_lineWeight = m_lineWeightCombo.GetCurrentItemLineWeight();
  // For example, with LWDEFAULT at 25 a chosen weight of 25 is stored as -3.
  if (m_lineWeight == GetIntSysVar(L"LWDEFAULT", -1)) m_lineWeight = kDefaultLineWeight;

  if (!m_colorDependentPlotStyles) m_plotStyle = m_plotStyleCombo.GetLBString(m_plotStyleCombo.GetCurSel());

  CString transparency;
  m_transparencyCombo.GetWindowText(transparency);
  // The text has to be checked before it is converted, since _wtol stops quietly at the first
  // character that is no digit and would read "4x" as 4.
  if (!IsTransparencyText(transparency)) {
    bool box = false;
    (void)AskTaskQuestion(this, kInvalidTransparencyTask, kInvalidTransparencyText, MB_OK | MB_ICONERROR, box);
    m_transparencyCombo.SetFocus();
    return;
  }
  const long percent = _wtol(transparency);
  // Transparency is the reverse of alpha, and the integer division rounds down: 0 percent gives
  // 255, 50 gives 127 and 90 gives 25. The limit of 90 checked above keeps the result within a
  // byte.
  m_transparency.setAlpha(static_cast<std::uint8_t>((100 - percent) * 255 / 100));

  CBmUiDialog::OnOK();
}

int CEditRef::ShowHelpTopic() {
  return ShowStratmapHelp(kHelpTopic);
}
