// rb_convert.h - conversion between script values and result-buffer chains.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "brimlo/resbuf.h"
#include "script/value.h"

namespace brimlo::script {

struct RbRelease {
  void operator()(resbuf* chain) const { bmutRelRb(chain); }
};
/// A chain owned here, released with bmutRelRb.
using RbChain = std::unique_ptr<resbuf, RbRelease>;

/// One item per atom, in order: integer RTSHORT when it fits 16 bits, else RTLONG;
/// real RTREAL; string RTSTR; T RTT; nil RTNIL; a list RTLB, its items, RTLE.
/// No values give an empty chain. A symbol has no type: error "bad argument type: NAME".
[[nodiscard]] bool values_to_rb(std::span<const Value> values, RbChain& chain, std::wstring& error);
[[nodiscard]] bool value_to_rb(const Value& value, RbChain& chain, std::wstring& error);

/// The values of a chain, one per atom or RTLB..RTLE group: RTT T; RTNIL and RTNONE
/// nil; RTSHORT, RTLONG integer; RTREAL, RTANG, RTORINT real; RTSTR string;
/// RTPOINT, RT3DPOINT a list of 2 or 3 reals. Other types, unbalanced RTLB/RTLE
/// and lists nested deeper than kMaxDepth are errors.
[[nodiscard]] bool rb_to_values(const resbuf* chain, std::vector<Value>& values, std::wstring& error);
/// The one value of a chain; an empty chain is nil, more than one value an error.
[[nodiscard]] bool rb_to_value(const resbuf* chain, Value& value, std::wstring& error);

}  // namespace brimlo::script
