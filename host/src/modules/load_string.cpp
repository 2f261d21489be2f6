// load_string.cpp - LoadStringW: a string-table entry of a loaded library.
#include <algorithm>

#include "brimlo/win_resources.h"
#include "modules/instance.h"
#include "resources/resource_table.h"

// Copies a library's string into the caller's buffer, cut to bufferMax - 1 characters plus a
// terminator, and returns the count without the terminator. A null handle, absent resources or an
// unknown id yields an empty string and 0.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) return 0;
  buffer[0] = L'\0';
  const brimlo::mod::Instance* library = brimlo::mod::from_handle(instance);
  if (!library || !library->resources) return 0;
  const std::wstring* text = library->resources->find_string(id);
  if (!text) return 0;
  std::size_t count = std::min(text->size(), static_cast<std::size_t>(bufferMax - 1));
  std::copy_n(text->data(), count, buffer);
  buffer[count] = L'\0';
  return static_cast<int>(count);
}
