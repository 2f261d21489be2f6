// window_tree.cpp - creating, finding and destroying windows.
#include <algorithm>
#include <unordered_set>

#include "win/messages.h"
#include "win/window.h"

namespace brimlo::win {

namespace {

// Owns the window tree and decides which handles still count. create_window enters each window in
// the live set and hands ownership to its parent or, for a top-level window, to top_owned, while
// tops lists those same windows in creation order. from_handle looks up the address alone, so the
// handle of a freed window can be tested without touching its memory. destroy_window sends
// WM_DESTROY down the tree, then unregisters the subtree, and frees it last.
std::unordered_set<Window*>& live() {
  static auto* windows = new std::unordered_set<Window*>();
  return *windows;
}

std::vector<Window*>& tops() {
  // Allocated once and never deleted, so the list stays usable while static objects are destroyed
  // at exit.
  static auto* windows = new std::vector<Window*>();
  return *windows;
}

// Top-level windows have no owning parent; they are kept here.
std::vector<std::unique_ptr<Window>>& top_owned() {
  static auto* windows = new std::vector<std::unique_ptr<Window>>();
  return *windows;
}

void unregister(Window* w) {
  for (auto& child : w->children) unregister(child.get());
  forget_focus(w);
  drop_queued_for(w);
  if (w->object) {
    CWnd* object = w->object;
    // Both links are cut before PostNcDestroy, because an override commonly deletes the object
    // there; it must not be used after that call.
    w->object = nullptr;
    object->m_hWnd = nullptr;
    object->PostNcDestroy();
  }
  if (w->temporary) w->temporary->m_hWnd = nullptr;
  live().erase(w);
}

void send_destroy(Window* w) {
  send(w, WM_DESTROY);
  // The index and the size read anew on each pass keep the loop valid when a handler adds a child,
  // which can move the vector's storage.
  for (std::size_t i = 0; i < w->children.size(); ++i) send_destroy(w->children[i].get());
}

}  // namespace

Window* from_handle(HWND hwnd) {
  auto* w = reinterpret_cast<Window*>(hwnd);
  return w && live().count(w) ? w : nullptr;
}

Window* create_window(Kind kind, Window* parent, int id, const std::wstring& text, DWORD style, const RECT& rect) {
  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  w->kind = kind;
  w->id = id;
  w->text = text;
  w->style = style;
  w->rect = rect;
  w->parent = parent;
  live().insert(w);
  if (parent) {
    parent->children.push_back(std::move(owned));
  } else {
    tops().push_back(w);
    top_owned().push_back(std::move(owned));
  }
  return w;
}

void destroy_window(Window* w) {
  if (!w || !live().count(w)) return;
  send_destroy(w);
  // A WM_DESTROY handler may have destroyed this window already, so the address is looked up again
  // before w is read.
  if (!live().count(w)) return;
  unregister(w);
  if (Window* parent = w->parent) {
    std::erase_if(parent->children, [w](const std::unique_ptr<Window>& c) { return c.get() == w; });
  } else {
    std::erase(tops(), w);
    std::erase_if(top_owned(), [w](const std::unique_ptr<Window>& c) { return c.get() == w; });
  }
}

const std::vector<Window*>& top_level() { return tops(); }

Window* topmost_dialog() {
  for (auto it = tops().rbegin(); it != tops().rend(); ++it)
    if ((*it)->kind == Kind::dialog && (*it)->visible() && (*it)->enabled()) return *it;
  return nullptr;
}

Window* dialog_of(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

Window* find_child(Window* dialog, int id) {
  if (!dialog) return nullptr;
  // Direct children are all compared before any subtree is entered, so a direct child wins over a
  // deeper window with the same id.
  for (auto& child : dialog->children)
    if (child->id == id) return child.get();
  for (auto& child : dialog->children)
    if (Window* found = find_child(child.get(), id)) return found;
  return nullptr;
}

bool is_descendant(Window* ancestor, Window* w) {
  for (; w; w = w->parent)
    if (w == ancestor) return true;
  return false;
}

POINT client_origin(Window* w) {
  POINT p;
  // Each rectangle is relative to the parent, so the offsets add up: a control at (10, 20) in a
  // dialog at (100, 50) gives (110, 70).
  for (; w; w = w->parent) {
    p.x += w->rect.left;
    p.y += w->rect.top;
  }
  return p;
}

RECT screen_rect(Window* w) {
  POINT origin = client_origin(w);
  return RECT{origin.x, origin.y, origin.x + w->width(), origin.y + w->height()};
}

const wchar_t* class_name(Kind kind) {
  switch (kind) {
    case Kind::dialog:
      return L"#32770";
    case Kind::button:
    case Kind::checkbox:
    case Kind::groupbox:
      return L"Button";
    case Kind::static_text:
      return L"Static";
    case Kind::edit:
      return L"Edit";
    case Kind::combobox:
      return L"ComboBox";
    case Kind::listview:
      return L"SysListView32";
    case Kind::header:
      return L"SysHeader32";
    case Kind::tooltip:
      return L"tooltips_class32";
  }
  return L"";
}

}  // namespace brimlo::win
