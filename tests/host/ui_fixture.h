// ui_fixture.h - a resource library made in the test, an editor session with
// the headless driver attached, and a probe dialog that logs the
// notifications and commands it receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "brimlo/afx_win.h"
#include "editor_fixture.h"
#include "modules/instance.h"
#include "resources/parser.h"
#include "support/text.h"
#include "ui/headless_driver.h"
#include "win/window.h"

namespace fixture {

/// Dialog 500: two lists, an edit box, two combo boxes, a check box, a
/// button and OK/Cancel; menu 600 with commands 700 and 701.
inline constexpr char kProbeResources[] = R"(
DIALOG 500 "Probe" 0 0 200 150 modal resizable
  listview 100 "" 5 5 120 80 report multiple showselalways sortheader
  listview 101 "" 130 5 60 80 report single noheader
  edit 200 "" 5 90 100 14
  combobox 210 "" 110 90 80 100 dropdown
  combobox 211 "" 110 108 80 100 dropdownlist sort
  checkbox 220 "&Check" 5 108 60 10
  button 300 "&Act" 5 125 40 14
  defbutton 1 "OK" 100 125 40 14
  button 2 "Cancel" 150 125 40 14
END
MENU 600
  POPUP "Probe"
    ITEM 700 "&First"
    SEPARATOR
    ITEM 701 "&Second"
  END
END
)";

/// Logs what reaches it as short lines, e.g. "changed 100 1 0>3".
class CProbeDialog : public CDialog {
 public:
  // The dialog keeps a reference to the caller's log, so the vector must outlive it.
  explicit CProbeDialog(std::vector<std::string>& log) : CDialog(500), log_(log) {}

  std::wstring m_name = L"Probe";  ///< its dialog name for `wait`
  CString m_text;                  ///< exchanged with edit 200
  int m_maxChars = 0;              ///< DDV_MaxChars on edit 200 when positive
  bool m_eatEnterInEdit = false;   ///< PreTranslateMessage keeps Enter in 200 from the dialog
  // Read once in OnInitDialog, so a test changes it before DoModal. Each entry makes one row, with
  // the text plus "v" in the second column: "A" gives A and Av.
  std::vector<std::wstring> m_listItems = {L"A", L"B", L"C", L"D", L"E"};
  std::function<void(CProbeDialog&)> m_onAct;  ///< what button 300 does
  // Attached to list 100 by DDX_Control during the first data exchange; until then it has no
  // window.
  CListCtrl m_list;

  // The base call comes first because its data exchange attaches m_list, which the column and item
  // calls below rely on.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The name is kept on the window, not in the template, so two dialogs made from template 500
    // can be waited for separately.
    brimlo::win::from_handle(m_hWnd)->dialog.name = m_name;
    m_list.InsertColumn(0, L"Name", LVCFMT_LEFT, 60);
    m_list.InsertColumn(1, L"Value", LVCFMT_LEFT, 50);
    for (std::size_t i = 0; i < m_listItems.size(); ++i) {
      // The returned index, not i, addresses the second column, since a list may place an item
      // elsewhere than asked.
      int at = m_list.InsertItem(static_cast<int>(i), m_listItems[i].c_str());
      m_list.SetItemText(at, 1, (m_listItems[i] + L"v").c_str());
    }
    auto* combo = static_cast<CComboBox*>(GetDlgItem(211));
    for (const wchar_t* colour : {L"Red", L"Green", L"Blue"}) combo->AddString(colour);
    // Creating and filling the controls may already have sent notifications. Clearing here lets a
    // test compare the log from the first user action on.
    log_.clear();
    GetDlgItem(200)->SetFocus();
    // FALSE keeps the focus on edit 200; TRUE would make the dialog give it to the first control
    // in tab order.
    return FALSE;
  }

  // Runs in both directions: on opening it fills the edit box from m_text, on OK it reads the text
  // back.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 100, m_list);
    DDX_Text(pDX, 200, m_text);
    // Must directly follow DDX_Text for the same field: a failed check returns the focus to the
    // control exchanged last.
    if (m_maxChars > 0) DDV_MaxChars(pDX, m_text, m_maxChars);
  }

  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) {
      // Logged before the key can be kept, so an Enter that never reaches the dialog still leaves
      // its line. Enter is 13, Escape 27.
      log("pretranslate " + std::to_string(::GetDlgCtrlID(pMsg->hwnd)) + " key " + std::to_string(pMsg->wParam));
      // TRUE marks the message as handled, so the default button does not see Enter and OnOK is
      // not called.
      if (m_eatEnterInEdit && pMsg->wParam == VK_RETURN && ::GetDlgCtrlID(::GetFocus()) == 200) return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
  }

  void log(const std::string& line) { log_.push_back(line); }

 protected:
  void OnOK() override {
    // Written before the base call, which may refuse the data and leave the dialog open; the line
    // records the attempt, not the closing.
    log("ok");
    CDialog::OnOK();
  }
  void OnCancel() override {
    log("cancel");
    CDialog::OnCancel();
  }
  void OnItemChanged(NMHDR* hdr, LRESULT*) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
    // Changes of text or image arrive through the same notification and are left out.
    if (!(nm->uChanged & LVIF_STATE)) return;
    // The states are bit sums, with focused as 1 and selected as 2: "0>3" means an item gained
    // both, "3>2" that it lost the focus but stays selected.
    log("changed " + std::to_string(hdr->idFrom) + " " + std::to_string(nm->iItem) + " " +
        std::to_string(nm->uOldState) + ">" + std::to_string(nm->uNewState));
  }
  void OnSetFocusList(NMHDR* hdr, LRESULT*) { log("setfocus " + std::to_string(hdr->idFrom)); }
  void OnKillFocusList(NMHDR* hdr, LRESULT*) { log("killfocus " + std::to_string(hdr->idFrom)); }
  void OnClick(NMHDR* hdr, LRESULT*) {
    // The item is -1 when the click hit empty space in the list.
    log("click " + std::to_string(hdr->idFrom) + " " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem));
  }
  void OnDblClk(NMHDR* hdr, LRESULT*) {
    log("dblclk " + std::to_string(hdr->idFrom) + " " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem));
  }
  void OnColumnClick(NMHDR* hdr, LRESULT*) {
    log("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem));
  }
  /// Headings: "begintrack 1 50" (the column and its width), "changed 1 42", "dividerdblclick 1".
  void OnHeader(NMHDR* hdr, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHEADER*>(hdr);
    const char* name = hdr->code == HDN_BEGINTRACK        ? "begintrack"
                       : hdr->code == HDN_TRACK           ? "track"
                       : hdr->code == HDN_ENDTRACK        ? "endtrack"
                       : hdr->code == HDN_ITEMCHANGING    ? "changing"
                       : hdr->code == HDN_ITEMCHANGED     ? "changed"
                       : hdr->code == HDN_DIVIDERDBLCLICK ? "dividerdblclick"
                                                          : "header";
    std::string line = std::string(name) + " " + std::to_string(nm->iItem);
    // A notification such as the divider double-click may carry no item data, and its line then
    // ends after the column number.
    if (nm->pitem) line += " " + std::to_string(nm->pitem->cxy);
    log(line);
    // TRUE as the result of HDN_BEGINTRACK stops the drag before it starts, so no track or change
    // lines follow.
    if (hdr->code == HDN_BEGINTRACK && m_fixedColumns) *result = TRUE;
  }

 public:
  bool m_fixedColumns = false;  ///< HDN_BEGINTRACK refuses every drag

 protected:
  void OnEditChange() {
    CString text;
    // Read from the control, because m_text is updated only by a data exchange.
    GetDlgItemText(200, text);
    log("change " + brimlo::text::narrow(text.GetString()));
  }
  void OnComboEdit() { log("editchange 210"); }
  void OnComboSel() { log("selchange 211 " + std::to_string(static_cast<CComboBox*>(GetDlgItem(211))->GetCurSel())); }
  void OnCheck() { log("check " + std::to_string(IsDlgButtonChecked(220))); }
  void OnAct() {
    // Logged first, so that it precedes whatever the callback writes, including the lines of a
    // nested dialog.
    log("act");
    if (m_onAct) m_onAct(*this);
  }
  void OnMenuCommand(UINT id) { log("command " + std::to_string(id)); }
  void OnContextMenu(CWnd* pWnd, CPoint pos) {
    CRect rect;
    m_list.GetWindowRect(&rect);
    // Both the rectangle and the position are in screen coordinates. The menu key sends (-1, -1)
    // in place of a mouse position, which is logged as outside.
    log(std::string("context ") + (pWnd == &m_list ? "list" : "other") + (rect.PtInRect(pos) ? " inside" : " outside"));
    if (pWnd != &m_list) return;
    CMenu menu;
    if (!menu.LoadMenu(600)) return;
    CMenu* popup = menu.GetSubMenu(0);
    // Greyed before the menu is shown, so a script can check that 701 is disabled and cannot be
    // chosen.
    popup->EnableMenuItem(701, MF_BYCOMMAND | MF_GRAYED);
    // The choice is not returned here but sent to this dialog as a command, so "menu closed" is
    // logged ahead of "command 700".
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pos.x, pos.y, this);
    log("menu closed");
  }

  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::string>& log_;
};

// Heading notifications are mapped under id 0, the id of a list's header control, not under 100.
// List 101 is mapped for item changes alone.
BEGIN_MESSAGE_MAP_INLINE(CProbeDialog, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, 100, &CProbeDialog::OnItemChanged)
ON_NOTIFY(LVN_ITEMCHANGED, 101, &CProbeDialog::OnItemChanged)
ON_NOTIFY(NM_SETFOCUS, 100, &CProbeDialog::OnSetFocusList)
ON_NOTIFY(NM_KILLFOCUS, 100, &CProbeDialog::OnKillFocusList)
ON_NOTIFY(NM_CLICK, 100, &CProbeDialog::OnClick)
ON_NOTIFY(NM_DBLCLK, 100, &CProbeDialog::OnDblClk)
ON_NOTIFY(LVN_COLUMNCLICK, 100, &CProbeDialog::OnColumnClick)
ON_NOTIFY(HDN_BEGINTRACK, 0, &CProbeDialog::OnHeader)
ON_NOTIFY(HDN_TRACK, 0, &CProbeDialog::OnHeader)
ON_NOTIFY(HDN_ENDTRACK, 0, &CProbeDialog::OnHeader)
ON_NOTIFY(HDN_ITEMCHANGING, 0, &CProbeDialog::OnHeader)
ON_NOTIFY(HDN_ITEMCHANGED, 0, &CProbeDialog::OnHeader)
ON_NOTIFY(HDN_DIVIDERDBLCLICK, 0, &CProbeDialog::OnHeader)
ON_EN_CHANGE(200, &CProbeDialog::OnEditChange)
ON_CBN_EDITCHANGE(210, &CProbeDialog::OnComboEdit)
ON_CBN_SELCHANGE(211, &CProbeDialog::OnComboSel)
ON_BN_CLICKED(220, &CProbeDialog::OnCheck)
ON_BN_CLICKED(300, &CProbeDialog::OnAct)
ON_COMMAND_RANGE(700, 701, &CProbeDialog::OnMenuCommand)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

/// An editor session whose user interface is the headless driver, with the
/// probe resources as the current resource library.
class UiTest : public EditorTest {
 protected:
  // The resource table is filled before its library becomes current, and the driver is attached
  // before the session opens. EXPECT is used because the ASSERT macros cannot return from a
  // constructor.
  UiTest() : driver_(ui_err_) {
    library_.resources = std::make_unique<brimlo::res::ResourceTable>();
    std::string error;
    EXPECT_TRUE(brimlo::res::parse(kProbeResources, *library_.resources, error)) << error;
    previous_resources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(brimlo::mod::to_handle(&library_));
    session_.set_ui(&driver_);
    open();
  }
  // The session and the resource handle both refer to members of this object, so they are released
  // here, before those members are destroyed.
  ~UiTest() override {
    session_.set_ui(nullptr);
    AfxSetResourceHandle(previous_resources_);
  }

  /// Appends script steps; the test fails on a bad script.
  void script(const std::wstring& steps) {
    std::wstring error;
    // ASSERT leaves just this helper; the calling test goes on, already marked as failed.
    ASSERT_TRUE(driver_.load(steps, error)) << brimlo::text::narrow(error);
  }
  /// A C++ step that clears the log, so that what follows is checked alone.
  void mark() {
    driver_.add_step(L"mark", [this] {
      log_.clear();
      return brimlo::ui::Outcome{};
    });
  }
  void expect_no_failure() {
    EXPECT_FALSE(driver_.failed()) << "line " << driver_.failure().line << ": "
                                   << brimlo::text::narrow(driver_.failure().step) << ": "
                                   << brimlo::text::narrow(driver_.failure().found);
  }

  brimlo::mod::Instance library_;
  HINSTANCE previous_resources_ = nullptr;
  std::ostringstream ui_err_;
  // Declared after ui_err_, since members are built in order and its constructor takes that
  // stream. Failure messages can be read there.
  brimlo::ui::HeadlessDriver driver_;
  std::vector<std::string> log_;
};

}  // namespace fixture
