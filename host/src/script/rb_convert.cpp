// rb_convert.cpp - conversion between script values and result-buffer chains.
#include "script/rb_convert.h"

#include <limits>

namespace brimlo::script {
namespace {

// Appends to a chain through its last link, so the chain stays owned when a step fails.
class ChainBuilder {
 public:
  // Converts script values to linked resbuf chains for the Context and turns the chains it hands
  // back into values. Outward, append_value walks a value recursively while ChainBuilder links
  // each item at the tail, so a list becomes its items between RTLB and RTLE. Inward, rb_to_values
  // passes along the flat chain once with a stack of open lists. Failures give false and a reason.
  explicit ChainBuilder(RbChain& chain) : chain_(chain) { chain_.reset(); }

  resbuf* add(int restype) { return link(bmutNewRb(restype)); }
  resbuf* add_string(const std::wstring& text) { return link(bmutBuildStringRb(RTSTR, text.c_str())); }

 private:
  resbuf* link(resbuf* rb) {
    if (!rb) return nullptr;
    // The first link goes to chain_, which then owns whatever is hung after it; last_ is only a
    // borrowed pointer to the tail.
    if (!last_)
      chain_.reset(rb);
    else
      last_->rbnext = rb;
    last_ = rb;
    return rb;
  }

  RbChain& chain_;
  resbuf* last_ = nullptr;
};

bool append_value(ChainBuilder& builder, const Value& value, std::wstring& error) {
  resbuf* rb = nullptr;
  switch (value.kind()) {
    case Kind::nil:
      rb = builder.add(RTNIL);
      break;
    case Kind::t:
      rb = builder.add(RTT);
      break;
    case Kind::integer: {
      std::int32_t n = value.as_integer();
      // The restype tells which field of resval is filled, so both follow the same test: 32767
      // goes out as RTSHORT, 32768 as RTLONG.
      bool fits_short = n >= std::numeric_limits<short>::min() && n <= std::numeric_limits<short>::max();
      rb = builder.add(fits_short ? RTSHORT : RTLONG);
      if (rb && fits_short)
        rb->resval.rint = static_cast<short>(n);
      else if (rb)
        rb->resval.rlong = n;
      break;
    }
    case Kind::real:
      rb = builder.add(RTREAL);
      if (rb) rb->resval.rreal = value.as_real();
      break;
    case Kind::string:
      rb = builder.add_string(value.text());
      break;
    case Kind::symbol:
      // A symbol has no counterpart in a chain, so a quoted one cannot be passed to a command or
      // an external function.
      error = L"bad argument type: " + value.text();
      return false;
    case Kind::list:
      // rb stays null on this break, which the check below reports as out of memory. The list (1
      // "a") becomes RTLB, RTSHORT, RTSTR, RTLE.
      if (!builder.add(RTLB)) break;
      for (const Value& item : value.items())
        if (!append_value(builder, item, error)) return false;
      rb = builder.add(RTLE);
      break;
  }
  if (!rb) error = L"out of memory";
  return rb != nullptr;
}

}  // namespace

bool values_to_rb(std::span<const Value> values, RbChain& chain, std::wstring& error) {
  try {
    // The builder empties chain first, so earlier contents are dropped even when values is empty,
    // which succeeds with an empty chain.
    ChainBuilder builder(chain);
    for (const Value& value : values)
      if (!append_value(builder, value, error)) {
        // Releases the part built so far, so a false result comes with an empty chain.
        chain.reset();
        return false;
      }
    return true;
  } catch (...) {
    chain.reset();
    error = L"out of memory";
    return false;
  }
}

bool value_to_rb(const Value& value, RbChain& chain, std::wstring& error) {
  return values_to_rb(std::span<const Value>(&value, 1), chain, error);
}

bool rb_to_values(const resbuf* chain, std::vector<Value>& values, std::wstring& error) {
  try {
    // Open lists, innermost last; the bottom entry gathers the top-level values.
    std::vector<std::vector<Value>> open(1);
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
      // Taken anew for each link, because adding to open can move its entries and popping removes
      // the last one.
      std::vector<Value>& items = open.back();
      switch (rb->restype) {
        case RTNIL:
        case RTNONE:
          items.emplace_back();
          break;
        case RTT:
          items.push_back(Value::t());
          break;
        case RTSHORT:
          items.push_back(Value::integer(rb->resval.rint));
          break;
        case RTLONG:
          items.push_back(Value::integer(rb->resval.rlong));
          break;
        case RTREAL:
        case RTANG:
        case RTORINT:
          items.push_back(Value::real(rb->resval.rreal));
          break;
        case RTSTR:
          items.push_back(Value::string(rb->resval.rstring ? rb->resval.rstring : L""));
          break;
        case RTPOINT:
        case RT3DPOINT: {
          std::vector<Value> point;
          for (int i = 0; i < (rb->restype == RTPOINT ? 2 : 3); ++i) point.push_back(Value::real(rb->resval.rpoint[i]));
          items.push_back(Value::list(std::move(point)));
          break;
        }
        case RTLB:
          // open also counts the bottom entry, so kMaxDepth lists may be open at once and the next
          // RTLB fails. This bounds the nesting of results.
          if (open.size() > static_cast<std::size_t>(kMaxDepth)) {
            error = L"result nested too deep";
            return false;
          }
          open.emplace_back();
          break;
        case RTLE: {
          if (open.size() == 1) {
            error = L"malformed result list: RTLE without RTLB";
            return false;
          }
          // The finished list is moved out before its entry is popped, then joins the list around
          // it. For RTLB 1 RTLB 2 RTLE RTLE, the first RTLE puts (2) after the 1, and the second
          // yields (1 (2)).
          Value list = Value::list(std::move(open.back()));
          open.pop_back();
          open.back().push_back(std::move(list));
          break;
        }
        default:
          error = L"unsupported result type " + std::to_wstring(rb->restype);
          return false;
      }
    }
    if (open.size() != 1) {
      error = L"malformed result list: RTLB without RTLE";
      return false;
    }
    // values is assigned only here, so a failed conversion leaves it as it was.
    values = std::move(open.front());
    return true;
  } catch (...) {
    error = L"out of memory";
    return false;
  }
}

bool rb_to_value(const resbuf* chain, Value& value, std::wstring& error) {
  std::vector<Value> values;
  if (!rb_to_values(chain, values, error)) return false;
  // A point or a whole RTLB group counts as one value; an empty chain gives nil.
  if (values.size() > 1) {
    error = L"malformed result: more than one value";
    return false;
  }
  value = values.empty() ? Value() : values.front();
  return true;
}

}  // namespace brimlo::script
