// data_exchange.cpp - DDX_ and DDV_: members and controls, without exceptions.
#include <cwchar>
#include <string>

#include "brimlo/afx_dde.h"
#include "brimlo/afx_wnd.h"
#include "brimlo/win_user.h"
#include "win/messages.h"
#include "win/window.h"

using namespace brimlo::win;

namespace {

// Moves values between dialog controls and variables and validates them; m_bSaveAndValidate
// selects the direction, nonzero for reading the controls and zero for filling them. The DDX_
// functions prepare a control through the shared CDataExchange, which remembers it as the last
// one. A failed conversion or DDV_ check calls Fail, which acts on that last control, so a DDV_
// call belongs directly after the DDX_ call of its control. Failure is a flag, not an exception:
// later calls see it and return at once, which leaves the first error in charge.
HWND control(CDataExchange* dx, int id, bool edit) { return edit ? dx->PrepareEditCtrl(id) : dx->PrepareCtrl(id); }

std::wstring text_of(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The buffer has one extra place for the terminator; the resize cuts it, and all that was not
  // copied, off again.
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  // A missing dialog or control stores null, so a later Fail cannot put the focus on an earlier
  // control.
  last_control_ = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
  last_is_edit_ = false;
  return last_control_;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  PrepareCtrl(nIDC);
  // Must come after PrepareCtrl, which resets the flag.
  last_is_edit_ = true;
  return last_control_;
}

void CDataExchange::Fail() {
  // Set before the control is looked at, so the exchange stops even when there is nothing to
  // focus.
  failed_ = true;
  if (!last_control_) return;
  SetFocus(last_control_);
  // The range 0 to -1 selects the whole text, ready to be typed over.
  if (last_is_edit_) SendMessageW(last_control_, EM_SETSEL, 0, -1);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // A control that already has its window is skipped, so the exchange can run many times and
  // attach only once. The direction plays no part.
  if (pDX->Failed() || rControl.m_hWnd) return;
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (hwnd) rControl.SubclassWindow(hwnd);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  if (pDX->Failed()) return;
  HWND hwnd = control(pDX, nIDC, true);
  if (!hwnd) return;
  if (pDX->m_bSaveAndValidate) {
    value = CString(text_of(hwnd).c_str());
  } else {
    SetWindowTextW(hwnd, value);
  }
}

namespace {

template <class T, class Parse>
void number_text(CDataExchange* pDX, int nIDC, T& value, const wchar_t* format, Parse parse, const wchar_t* message) {
  if (pDX->Failed()) return;
  HWND hwnd = control(pDX, nIDC, true);
  if (!hwnd) return;
  if (pDX->m_bSaveAndValidate) {
    std::wstring text = text_of(hwnd);
    // Parsed into a local, so the variable keeps its old value when the text is refused.
    T parsed{};
    if (!parse(text, parsed)) {
      // The box comes before Fail, so that the focus is set on the control after the box has
      // closed.
      AfxMessageBox(message, MB_ICONEXCLAMATION);
      pDX->Fail();
      return;
    }
    value = parsed;
  } else {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, value);
    SetWindowTextW(hwnd, buffer);
  }
}

// Accepts spaces and tabs up to the end of the text, so "12 " passes and "12x" does not.
bool blank_after(const wchar_t* end) {
  while (*end == L' ' || *end == L'\t') ++end;
  return *end == L'\0';
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  number_text(
      pDX, nIDC, value, L"%d",
      [](const std::wstring& t, int& out) {
        wchar_t* end = nullptr;
        long v = std::wcstol(t.c_str(), &end, 10);
        // Without digits, end stays at the start of the text; this is how empty input and "abc"
        // are refused.
        if (end == t.c_str() || !blank_after(end) || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
      },
      L"Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  number_text(
      pDX, nIDC, value, L"%u",
      [](const std::wstring& t, UINT& out) {
        wchar_t* end = nullptr;
        // wcstoul accepts a minus sign and wraps the value around, so "-1" would turn into a huge
        // number. The sign has to be refused beforehand.
        if (t.find(L'-') != std::wstring::npos) return false;
        unsigned long v = std::wcstoul(t.c_str(), &end, 10);
        if (end == t.c_str() || !blank_after(end) || v > UINT32_MAX) return false;
        out = static_cast<UINT>(v);
        return true;
      },
      L"Please enter a positive integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  number_text(
      pDX, nIDC, value, L"%.15g",
      [](const std::wstring& t, double& out) {
        wchar_t* end = nullptr;
        double v = std::wcstod(t.c_str(), &end);
        if (end == t.c_str() || !blank_after(end)) return false;
        out = v;
        return true;
      },
      L"Please enter a number.");
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->Failed()) return;
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (!hwnd) return;
  if (pDX->m_bSaveAndValidate) {
    // Carries the raw check state, so a three-state box can give 2, not just 0 and 1.
    value = static_cast<int>(SendMessageW(hwnd, BM_GETCHECK, 0, 0));
  } else {
    SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  if (pDX->Failed()) return;
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (!hwnd) return;
  if (pDX->m_bSaveAndValidate) {
    // Without a selection the index is CB_ERR, -1; written back, the same value clears the
    // selection.
    index = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
  } else {
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

namespace {

void combo_string(CDataExchange* pDX, int nIDC, CString& value, UINT find_message) {
  if (pDX->Failed()) return;
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (!hwnd) return;
  if (pDX->m_bSaveAndValidate) {
    value = CString(text_of(hwnd).c_str());
    return;
  }
  // The -1 starts the search at the first entry.
  LRESULT found =
      SendMessageW(hwnd, find_message, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (found != CB_ERR) {
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  } else if ((GetWindowStyle(hwnd) & 0x3) != CBS_DROPDOWNLIST) {
    // Only styles with an edit field can show a text that is not in the list. In a drop-down list
    // an unmatched value leaves the selection as it was.
    SetWindowTextW(hwnd, value);
  }
}

}  // namespace

// CB_FINDSTRING matches beginnings: "Red" can select "Reddish". The exact variant below compares
// the whole entry.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) { combo_string(pDX, nIDC, value, CB_FINDSTRING); }
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  combo_string(pDX, nIDC, value, CB_FINDSTRINGEXACT);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->Failed()) return;
  if (!pDX->m_bSaveAndValidate) {
    // When filling, the limit goes to the control last prepared, and nothing is checked. Edit and
    // combo box take different messages for it.
    HWND last = pDX->LastControl();
    Window* w = from_handle(last);
    if (w && w->kind == Kind::edit) SendMessageW(last, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    if (w && w->kind == Kind::combobox) SendMessageW(last, CB_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    return;
  }
  // Exactly nChars characters still pass.
  if (value.GetLength() <= nChars) return;
  wchar_t message[128];
  std::swprintf(message, 128, L"Enter no more than %d characters.", nChars);
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  pDX->Fail();
}

namespace {

template <class T>
void min_max(CDataExchange* pDX, T value, T low, T high, const wchar_t* format) {
  // Checks only when saving, and both limits are allowed values. A NaN fails both comparisons and
  // is therefore refused.
  if (pDX->Failed() || !pDX->m_bSaveAndValidate || (value >= low && value <= high)) return;
  wchar_t message[160];
  std::swprintf(message, 160, format, low, high);
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  pDX->Fail();
}

}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  min_max(pDX, value, minVal, maxVal, L"Enter an integer between %d and %d.");
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  min_max(pDX, value, minVal, maxVal, L"Enter an integer between %u and %u.");
}
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  min_max(pDX, value, minVal, maxVal, L"Enter a number between %g and %g.");
}

// The active window becomes the owner of the box.
int AfxMessageBox(LPCWSTR text, UINT type, UINT) { return MessageBoxW(GetActiveWindow(), text, L"", type); }

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId) {
  CString text;
  text.LoadString(idPrompt);
  return AfxMessageBox(text, type, helpId);
}
