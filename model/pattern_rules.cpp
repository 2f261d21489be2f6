// pattern_rules.cpp - telling patterns from names and mapping layers by them.
#include "model/pattern_rules.h"


#include "brimlo/bm_db_database.h"
#include "brimlo/bm_ut_text.h"

// A null or empty name gives false.
bool IsLayerNamePattern(const wchar_t* name) {
  // A loop of its own: tens of thousands of short saved names are asked.
  if (name)
    for (; *name; ++name)
      if (*name == L'*' || *name == L'?') return true;
  return false;
}

const CPatternRule* FirstMatchingRule(const std::vector<CPatternRule>& rules, const wchar_t* name) {
  // Order decides: with the rules A* and then AB*, the name ABC gets A*. The result points into
  // rules, so it holds only while that vector is unchanged.
  for (const CPatternRule& rule : rules)
    if (bmutWcMatchEx(name, rule.m_pattern, true) == RTNORM) return &rule;
  return nullptr;
}

bool IsPatternCandidate(const CLyrRcd* source) {
  if (source->m_mapped || source->m_isDependent) return false;
  // Layer "0" is compared exactly, the reserved name in any case.
  return source->m_name != L"0" && source->m_name.CompareNoCase(bmdbGetReservedString(BmDb::kDefPoints)) != 0;
}

void MapByPatterns(const std::vector<CPatternRule>& rules, const CObList& sources, CObList& mapped) {
  if (rules.empty()) return;
  for (POSITION pos = sources.GetHeadPosition(); pos;) {
    auto* source = static_cast<CLyrRcd*>(const_cast<CObject*>(sources.GetNext(pos)));
    // Tested before the rules, so a source mapped earlier keeps its target whatever pattern its
    // name matches.
    if (!IsPatternCandidate(source)) continue;
    if (const CPatternRule* rule = FirstMatchingRule(rules, source->m_name)) {
      source->m_target = rule->m_target;
      source->m_mapped = true;
      mapped.AddTail(source);
    }
  }
}
