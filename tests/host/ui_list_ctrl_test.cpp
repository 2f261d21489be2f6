// CListCtrl on a list view: item data and sorting by a comparison, the
// search for selected items and the walk over them by position, scrolling
// items into view, widths of strings and columns, extended styles and deleting.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using brimlo::ui::Outcome;
using fixture::CProbeDialog;

int descending(LPARAM a, LPARAM b, LPARAM sort) { return sort * static_cast<int>(b - a); }

class UiListCtrl : public fixture::UiTest {};

TEST_F(UiListCtrl, ItemsStatesSortingAndScrolling) {
  CProbeDialog dialog(log_);
  std::vector<std::wstring> order_after_sort;
  std::vector<int> selected_after_sort;
  int count_after_delete = 0, top_far = 0, top_near = 0, per_page = 0, headers = 0;
  DWORD previous_style = 1, style = 0;
  UINT selected_count = 0;
  int text_width = 0, auto_width = 0, auto_width_with_icons = 0;
  DWORD_PTR data_of_b = 0;
  driver_.add_step(L"list calls", [&] {
    CListCtrl& list = dialog.m_list;
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemData(i, static_cast<DWORD_PTR>(i + 1));
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    selected_count = list.GetSelectedCount();
    data_of_b = list.GetItemData(1);
    list.SortItems(&descending, 1);
    for (int i = 0; i < list.GetItemCount(); ++i) order_after_sort.push_back(list.GetItemText(i, 0).GetString());
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i != -1; i = list.GetNextItem(i, LVNI_SELECTED))
      selected_after_sort.push_back(i);
    list.DeleteItem(0);
    count_after_delete = list.GetItemCount();
    list.DeleteAllItems();
    for (int i = 0; i < 20; ++i) list.InsertItem(i, i == 7 ? L"LongerName" : L"L");
    per_page = list.GetCountPerPage();
    list.EnsureVisible(15, FALSE);
    top_far = list.GetTopIndex();
    list.EnsureVisible(3, FALSE);
    top_near = list.GetTopIndex();
    text_width = list.GetStringWidth(L"Layer");
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    auto_width = list.GetColumnWidth(0);
    CImageList images;
    images.Create(16, 16, ILC_MASK | ILC_COLOR4, 6, 3);
    list.SetImageList(&images, LVSIL_SMALL);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    auto_width_with_icons = list.GetColumnWidth(0);
    list.SetImageList(nullptr, LVSIL_SMALL);
    previous_style = list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    style = list.GetExtendedStyle();
    headers = list.GetHeaderCtrl()->GetItemCount();
    return Outcome{};
  });
  script(L"click 2\n");
  dialog.DoModal();
  expect_no_failure();
  EXPECT_EQ(selected_count, 2u);
  EXPECT_EQ(data_of_b, 2u);
  EXPECT_EQ(order_after_sort, (std::vector<std::wstring>{L"E", L"D", L"C", L"B", L"A"}));
  EXPECT_EQ(selected_after_sort, (std::vector<int>{1, 3}));  // D and B keep their selection
  EXPECT_EQ(count_after_delete, 4);
  EXPECT_EQ(per_page, 6);  // 130 pixels, a heading of 20 and rows of 17
  EXPECT_EQ(top_far, 10);
  EXPECT_EQ(top_near, 3);
  EXPECT_EQ(text_width, 30);
  EXPECT_EQ(auto_width, 72);
  EXPECT_EQ(auto_width_with_icons, 90);
  EXPECT_EQ(previous_style, 0u);
  EXPECT_EQ(style, static_cast<DWORD>(LVS_EX_FULLROWSELECT));
  EXPECT_EQ(headers, 2);
  // Programmatic selection changes notify like clicks; deleting does not.
  EXPECT_EQ(log_, (std::vector<std::string>{"changed 100 1 0>2", "changed 100 3 0>2", "cancel"}));
}

}  // namespace

// Positions are index + 1: item 0 must not read as the end of the walk.
TEST_F(UiListCtrl, SelectedItemPositionsWalkTheSelection) {
  CProbeDialog dialog(log_);
  bool none_at_first = false;
  std::vector<int> walked;
  driver_.add_step(L"nothing selected", [&] {
    none_at_first = dialog.m_list.GetFirstSelectedItemPosition() == nullptr;
    return Outcome{};
  });
  script(L"select 100 0 2 4\n");
  driver_.add_step(L"walk", [&] {
    for (POSITION pos = dialog.m_list.GetFirstSelectedItemPosition(); pos;)
      walked.push_back(dialog.m_list.GetNextSelectedItem(pos));
    return Outcome{};
  });
  script(L"click 2\n");
  dialog.DoModal();
  expect_no_failure();
  EXPECT_TRUE(none_at_first);
  EXPECT_EQ(walked, (std::vector<int>{0, 2, 4}));
}
