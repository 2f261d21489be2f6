// value.h - the script interpreter's values: nil, T, integer, real, string, symbol and list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimlo::script {

/// Deepest nesting of lists the reader and the result-buffer conversion accept, so that
/// the recursive printer, converter and evaluator stay far from the stack's end.
inline constexpr int kMaxDepth = 1000;

enum class Kind { nil, t, integer, real, string, symbol, list };

/// An immutable value; copies share their text and items. nil is the empty list.
class Value {
 public:
  Value() = default;  // nil
  static Value t();
  static Value integer(std::int32_t number);
  static Value real(double number);
  static Value string(std::wstring text);
  /// Symbol names are case-insensitive and kept upper-case.
  static Value symbol(std::wstring_view name);
  /// An empty list is nil.
  static Value list(std::vector<Value> items);

  Kind kind() const { return kind_; }
  bool is_nil() const { return kind_ == Kind::nil; }
  std::int32_t as_integer() const { return integer_; }
  double as_real() const { return real_; }
  /// The text of a string or the name of a symbol; empty otherwise.
  const std::wstring& text() const;
  /// The items of a list; empty for nil and for atoms.
  const std::vector<Value>& items() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  Kind kind_ = Kind::nil;
  std::int32_t integer_ = 0;
  double real_ = 0;
  std::shared_ptr<const std::wstring> text_;
  std::shared_ptr<const std::vector<Value>> items_;
};

}  // namespace brimlo::script
