// pattern_rules.h - saved source names that are wildcard patterns: how they
// are told from layer names and how they map the layers no name maps.
#pragma once

#include <vector>

#include "brimlo/afx_collections.h"
#include "brimlo/afx_string.h"
#include "model/layer_record.h"

/// Whether a saved source name is a pattern: it holds * or ?, which no layer
/// name can hold, so a saved layer name never reads as a pattern.
bool IsLayerNamePattern(const wchar_t* name);

/// A pattern in the host's wildcard syntax and the target it maps to.
struct CPatternRule {
  CString m_pattern;
  CLyrRcd* m_target;  ///< not owned
};

/// The first rule, in order, whose pattern matches the name ignoring case; null when none does.
const CPatternRule* FirstMatchingRule(const std::vector<CPatternRule>& rules, const wchar_t* name);

/// Whether a pattern may map the source: it is unmapped, and neither layer
/// "0", nor the definition-points layer, nor a layer of an external
/// reference (which belongs to that reference). Only a saved name maps those.
bool IsPatternCandidate(const CLyrRcd* source);

/// Maps every source of the list (CLyrRcd*) that a pattern may map to the
/// target of the first rule that matches its name, in list order; appends
/// those sources to mapped.
void MapByPatterns(const std::vector<CPatternRule>& rules, const CObList& sources, CObList& mapped);
