// procs.h - the window system's processing of messages, one function per
// kind of window. Each returns true with result set when it handled the
// message; what none handles gets the common processing.
#pragma once

#include "win/window.h"

namespace brimlo::win {

bool button_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
bool edit_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
bool combo_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
bool list_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
bool dialog_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
bool static_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

/// Copies text into a caller's buffer of max characters (terminator included); the characters copied.
int copy_text(const std::wstring& text, LPWSTR buffer, int max);

}  // namespace brimlo::win
