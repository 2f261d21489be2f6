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

/// Codes of points: three pairs in a file (1010, 1020, 1030), one item here.
inline bool is_xdata_point(int code) { return code >= 1010 && code <= 1013; }
/// A chain of the items of one application (or of all when app is null).
resbuf* xdata_to_chain(const std::vector<XdataItem>& items, const wchar_t* app);
/// Replaces in items the groups of the applications that the chain names;
/// fills apps with those names. eBadXdata for a chain that is no extended data.
Brim::ErrorStatus merge_chain(std::vector<XdataItem>& items, const resbuf* chain, std::vector<std::wstring>& apps);
/// Removes the group of an application (its 1001 item and the items up to the
/// next one) and appends group in its place at the end, unless group holds
/// nothing beyond its 1001 item.
void replace_group(std::vector<XdataItem>& items, std::wstring_view app, const std::vector<XdataItem>& group);
/// The group of an application, its 1001 item first; empty when there is none.
std::vector<XdataItem> group_of(const std::vector<XdataItem>& items, std::wstring_view app);
/// Bytes the items take: 2 per group code plus the value (text bytes + 2,
/// binary bytes + 1, 8 per real, 24 per point, 2 per short, 4 per long,
/// 8 per handle, 2 per application name).
std::size_t xdata_size(const std::vector<XdataItem>& items);

}  // namespace brimlo::db
