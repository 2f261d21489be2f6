// script_bridge.h - the frame of a module function while it runs: its
// arguments and the result it sets.
#pragma once

#include "brimlo/resbuf.h"

namespace brimlo::editor {

class CallFrame {
 public:
  CallFrame(const resbuf* args, int code);
  ~CallFrame();
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

  /// The result chain the function set (null: none); the caller owns it.
  resbuf* take_result();
  bool result_set() const { return result_set_; }

  static CallFrame* running();
  const resbuf* args() const { return args_; }
  int code() const { return code_; }
  void set_result(resbuf* chain);

 private:
  const resbuf* args_;
  int code_;
  resbuf* result_ = nullptr;
  bool result_set_ = false;
  CallFrame* outer_;
};

}  // namespace brimlo::editor
