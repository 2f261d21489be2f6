// xdata.h - extended data between its file form (tags) and result-buffer chains.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "brimlo/brim_status.h"
#include "brimlo/resbuf.h"
#include "db/store.h"

namespace brimlo::db {

inline constexpr std::size_t kMaxXdataSize = 16383;

/// A real as files write it: the shortest text that reads back the same, with a point ("1.0").
std::string format_real(double v);

/// The items of the extended data that stand at the end of an object's text.
std::vector<XdataItem> xdata_from_text(std::string_view object_text);
/// A chain of the items of one application (or of all when app is null).
resbuf* xdata_to_chain(const std::vector<XdataItem>& items, const wchar_t* app);
/// Replaces in items the groups of the applications that the chain names;
/// fills apps with those names. eBadXdata for a chain that is no extended data.
Brim::ErrorStatus merge_chain(std::vector<XdataItem>& items, const resbuf* chain, std::vector<std::wstring>& apps);
/// Bytes the items take: 2 per group code plus the value (text bytes + 2,
/// binary bytes + 1, 8 per real, 24 per point, 2 per short, 4 per long,
/// 8 per handle, 2 per application name).
std::size_t xdata_size(const std::vector<XdataItem>& items);

}  // namespace brimlo::db
