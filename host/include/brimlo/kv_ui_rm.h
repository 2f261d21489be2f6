// kv_ui_rm.h - the dialog library's resource manager: icons of resource
// libraries in the size the display scale asks for.
#pragma once

#include "brimlo/win_types.h"

/// A resource by number, of one library or (instance null) of the current
/// resource handle and then the extension libraries.
class CKvUiRmId {
 public:
  explicit CKvUiRmId(UINT id, HINSTANCE instance = nullptr) : id_(id), instance_(instance) {}
  UINT GetId() const { return id_; }
  HINSTANCE GetInstance() const { return instance_; }

 private:
  UINT id_;
  HINSTANCE instance_;
};

class CKvUiRm {
 public:
  /// A small icon: 16 pixels square at display scale 1.0, 24 at 1.5 (16
  /// times the scale, rounded). Null when no library has it. The caller
  /// frees it with DestroyIcon.
  static HICON Icon(const CKvUiRmId& id);
  /// The icon in a size of the caller's choice (pixels, square).
  static HICON Icon(const CKvUiRmId& id, int size);
  /// The side of a small icon at the current display scale.
  static int SmallIconSize();
};
