// ordered_chunks.h - work cut into chunks, made on worker threads and taken
// on the calling thread in chunk order.
#pragma once

#include <cstddef>
#include <functional>

namespace brimlo::support {

/// Makes chunks 0 .. count-1 with make(worker, chunk, slot) on `workers`
/// threads, and hands each to take(chunk, slot) on the calling thread in
/// chunk order. A chunk is made into one of `slots` slots (chunk % slots), so
/// at most that many chunks wait made ahead of the one taken; a slot is made
/// again only after its chunk was taken. Without workers, the calling thread
/// makes each chunk (as worker 0) just before taking it. An exception of make
/// or take stops the workers and leaves through the call once they are done.
void run_ordered_chunks(std::size_t count, std::size_t workers, std::size_t slots,
                        const std::function<void(std::size_t worker, std::size_t chunk, std::size_t slot)>& make,
                        const std::function<void(std::size_t chunk, std::size_t slot)>& take);

}  // namespace brimlo::support
