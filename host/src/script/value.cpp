// value.cpp - construction and comparison of script values.
#include "script/value.h"

#include "support/text.h"

namespace brimlo::script {

// Builds values by starting from a default nil and setting the kind with the one member that kind
// uses. Text and items sit behind shared pointers to const data, so copies are cheap and cannot
// alter each other. The accessors and the comparison work for every kind, including those that
// leave the pointers null.
Value Value::t() {
  Value v;
  v.kind_ = Kind::t;
  return v;
}

Value Value::integer(std::int32_t number) {
  Value v;
  v.kind_ = Kind::integer;
  v.integer_ = number;
  return v;
}

Value Value::real(double number) {
  Value v;
  v.kind_ = Kind::real;
  v.real_ = number;
  return v;
}

Value Value::string(std::wstring text) {
  Value v;
  v.kind_ = Kind::string;
  v.text_ = std::make_shared<const std::wstring>(std::move(text));
  return v;
}

Value Value::symbol(std::wstring_view name) {
  Value v;
  v.kind_ = Kind::symbol;
  v.text_ = std::make_shared<const std::wstring>(text::folded(name));
  return v;
}

Value Value::list(std::vector<Value> items) {
  Value v;
  // Leaves v as nil, so a value of kind list has at least one item and emptiness has a single
  // form.
  if (items.empty()) return v;
  v.kind_ = Kind::list;
  v.items_ = std::make_shared<const std::vector<Value>>(std::move(items));
  return v;
}

const std::wstring& Value::text() const {
  static const std::wstring empty;
  return text_ ? *text_ : empty;
}

const std::vector<Value>& Value::items() const {
  static const std::vector<Value> empty;
  return items_ ? *items_ : empty;
}

bool operator==(const Value& a, const Value& b) {
  // No numeric conversion: integer 1 and real 1.0 are unequal.
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Kind::nil:
    case Kind::t:
      return true;
    case Kind::integer:
      return a.integer_ == b.integer_;
    case Kind::real:
      return a.real_ == b.real_;
    case Kind::string:
    case Kind::symbol:
      return a.text() == b.text();
    case Kind::list:
      // Compares item by item, recursing into nested lists.
      return a.items() == b.items();
  }
  return false;
}

}  // namespace brimlo::script
