// Conversion between script values and result-buffer chains, both ways.
#include <gtest/gtest.h>

#include <variant>

#include "script/printer.h"
#include "script/rb_convert.h"
#include "script_fixture.h"
#include "support/text.h"

namespace {

using brimlo::script::print_form;
using brimlo::script::rb_to_value;
using brimlo::script::rb_to_values;
using brimlo::script::RbChain;
using brimlo::script::Value;
using brimlo::script::value_to_rb;
using brimlo::script::values_to_rb;
using fixture::describe;

// One link of a chain made in a test: its type and the value for it.
struct Link {
  // For an int, this decides which field of the buffer make_chain fills. It is not checked against
  // the kind of value, so a test has to pair them correctly itself.
  int type;
  // Left at monostate, as in {RTLB} or {RTT}, it makes make_chain set nothing beyond the type.
  std::variant<std::monostate, int, double, const wchar_t*> value = {};
};

// Joins the links in the order given, with no check that lists are closed or that types make
// sense. The tests of malformed chains depend on that.
RbChain make_chain(std::initializer_list<Link> links) {
  RbChain chain;
  resbuf* last = nullptr;
  for (const Link& link : links) {
    resbuf* rb = nullptr;
    if (auto* text = std::get_if<const wchar_t*>(&link.value)) {
      rb = bmutBuildStringRb(link.type, *text);
    } else {
      rb = bmutNewRb(link.type);
      if (auto* n = std::get_if<int>(&link.value)) {
        // An RTSHORT is stored in rint and other integer types in rlong, the field matching the
        // type. {RTLONG, 100000} has to go to rlong, since 100000 does not fit a 16-bit short.
        if (link.type == RTSHORT)
          rb->resval.rint = static_cast<short>(*n);
        else
          rb->resval.rlong = *n;
      } else if (auto* x = std::get_if<double>(&link.value)) {
        // One number fills every coordinate, so {RTPOINT, 1.5} reads back as (1.5 1.5). RTREAL and
        // RTANG links come this way too, which works only because a single real shares its storage
        // with the first coordinate.
        for (double& coordinate : rb->resval.rpoint) coordinate = *x;
      }
    }
    // The first buffer becomes the head held by chain and later ones hang from the buffer before.
    // The raw pointer last only marks the end and owns nothing.
    if (last)
      last->rbnext = rb;
    else
      chain.reset(rb);
    last = rb;
  }
  return chain;
}

// Integers that fit 16 bits become SHORT and others LONG, so the cases sit on both sides of each
// limit: 32767 and 32768, -32768 and -32769. An empty value inside a list becomes NIL, not an
// empty LB LE pair.
TEST(ScriptRbConvert, ValuesBecomeChains) {
  const Value nested = Value::list({Value::integer(1), Value::list({Value::string(L"x")}), Value()});
  const struct {
    Value value;
    const wchar_t* chain;
  } cases[] = {
      {Value::integer(32767), L"SHORT 32767"},
      {Value::integer(32768), L"LONG 32768"},
      {Value::integer(-32768), L"SHORT -32768"},
      {Value::integer(-32769), L"LONG -32769"},
      {Value::integer(2147483647), L"LONG 2147483647"},
      {Value::real(1.5), L"REAL 1.5"},
      {Value::string(L"W\u00e4nde"), L"STR W\u00e4nde"},
      {Value::string(L""), L"STR "},
      {Value::t(), L"T"},
      {Value(), L"NIL"},
      {nested, L"LB SHORT 1 LB STR x LE NIL LE"},
  };
  for (const auto& c : cases) {
    RbChain chain;
    std::wstring error;
    ASSERT_TRUE(value_to_rb(c.value, chain, error)) << brimlo::text::narrow(error);
    EXPECT_EQ(describe(chain.get()), c.chain) << brimlo::text::narrow(print_form(c.value));
  }
}

TEST(ScriptRbConvert, SymbolsHaveNoChainForm) {
  const Value values[] = {Value::integer(1), Value::list({Value::integer(2), Value::symbol(L"abc")})};
  // Starts with a link in it, so the null check at the end proves that a failed call clears the
  // caller's chain. The symbol also sits behind two good integers, so the failure comes midway.
  RbChain chain = make_chain({{RTSHORT, 9}});
  std::wstring error;
  EXPECT_FALSE(values_to_rb(values, chain, error));
  EXPECT_EQ(error, L"bad argument type: ABC");
  EXPECT_EQ(chain, nullptr);
}

// Different chains can give the same value: no chain, RTNIL, RTNONE and an empty list all become
// nil. RTANG becomes a plain real and points become lists of two or three reals, so the original
// type cannot be told from the value.
TEST(ScriptRbConvert, ChainsBecomeOneValue) {
  const struct {
    RbChain chain;
    Value value;
  } cases[] = {
      {nullptr, Value()},
      {make_chain({{RTT}}), Value::t()},
      {make_chain({{RTNIL}}), Value()},
      {make_chain({{RTNONE}}), Value()},
      {make_chain({{RTSHORT, -5}}), Value::integer(-5)},
      {make_chain({{RTLONG, 100000}}), Value::integer(100000)},
      {make_chain({{RTREAL, 2.5}}), Value::real(2.5)},
      {make_chain({{RTANG, 0.25}}), Value::real(0.25)},
      {make_chain({{RTSTR, L"a\"b"}}), Value::string(L"a\"b")},
      {make_chain({{RTPOINT, 1.5}}), Value::list({Value::real(1.5), Value::real(1.5)})},
      {make_chain({{RT3DPOINT, 2.0}}), Value::list({Value::real(2.0), Value::real(2.0), Value::real(2.0)})},
      {make_chain({{RTLB}, {RTLE}}), Value()},
      {make_chain({{RTLB}, {RTSHORT, 1}, {RTLB}, {RTSTR, L"a"}, {RTLE}, {RTT}, {RTLE}}),
       Value::list({Value::integer(1), Value::list({Value::string(L"a")}), Value::t()})},
  };
  for (const auto& c : cases) {
    // A value no case expects. Several cases expect nil, which a default Value would equal even if
    // the converter never wrote its result.
    Value value = Value::integer(99);
    std::wstring error;
    ASSERT_TRUE(rb_to_value(c.chain.get(), value, error)) << brimlo::text::narrow(error);
    EXPECT_EQ(value, c.value) << brimlo::text::narrow(describe(c.chain.get()));
  }
}

TEST(ScriptRbConvert, RejectsChainsThatAreNoSingleValue) {
  // Gives depth opening links followed by depth closing ones. The first RTLB comes from
  // make_chain, so the next loop starts at 1: deep(3) adds two more RTLB and then three RTLE.
  auto deep = [](int depth) {
    RbChain chain = make_chain({{RTLB}});
    resbuf* last = chain.get();
    for (int i = 1; i < depth; ++i) last = last->rbnext = bmutNewRb(RTLB);
    for (int i = 0; i < depth; ++i) last = last->rbnext = bmutNewRb(RTLE);
    return chain;
  };
  Value value;
  std::wstring error;
  // The deepest nesting accepted; the table below holds deep(1001), which must fail. The temporary
  // chain lives until the end of this statement, so the pointer from get() stays valid during the
  // call.
  EXPECT_TRUE(rb_to_value(deep(1000).get(), value, error)) << brimlo::text::narrow(error);
  const struct {
    RbChain chain;
    const wchar_t* error;
  } cases[] = {
      {make_chain({{RTLE}}), L"malformed result list: RTLE without RTLB"},
      {make_chain({{RTLB}, {RTSHORT, 1}}), L"malformed result list: RTLB without RTLE"},
      {make_chain({{RTSHORT, 1}, {RTSHORT, 2}}), L"malformed result: more than one value"},
      {make_chain({{RTENAME}}), L"unsupported result type 5006"},
      {make_chain({{RTLB}, {RTSHORT, 1}, {RTDOTE}, {RTSHORT, 2}, {RTLE}}), L"unsupported result type 5018"},
      {deep(1001), L"result nested too deep"},
  };
  // The same error string serves all cases and is not cleared between them, so each failing call
  // must replace the text of the one before.
  for (const auto& c : cases) {
    EXPECT_FALSE(rb_to_value(c.chain.get(), value, error)) << brimlo::text::narrow(c.error);
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptRbConvert, SequencesSurviveTheRoundTrip) {
  const std::vector<Value> values = {
      Value::integer(-32769),
      Value::real(-0.125),
      Value::string(L"\u5c42"),
      Value(),
      Value::t(),
      Value::list({Value::list({Value::integer(7)}), Value::real(1e300)}),
      Value::integer(32767),
  };
  RbChain chain;
  std::wstring error;
  ASSERT_TRUE(values_to_rb(values, chain, error)) << brimlo::text::narrow(error);
  std::vector<Value> back;
  ASSERT_TRUE(rb_to_values(chain.get(), back, error)) << brimlo::text::narrow(error);
  EXPECT_EQ(back, values);

  // chain still holds the links of the round trip here, so an empty sequence has to reset it, not
  // merely leave it alone.
  ASSERT_TRUE(values_to_rb({}, chain, error));
  EXPECT_EQ(chain, nullptr);
}

}  // namespace
