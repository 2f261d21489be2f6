// linked_nodes.h - host-internal view of the node blocks behind CObList and CStringList.
#pragma once

#include <cstddef>

namespace brimlo::afx {

/// Node blocks currently allocated by every list of the process; lets tests
/// see that blocks are reused and freed.
std::size_t live_list_blocks();

}  // namespace brimlo::afx
