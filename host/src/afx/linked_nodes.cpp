// linked_nodes.cpp - the doubly linked node chain and block allocator shared by the lists.
#include "afx/linked_nodes.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <new>

#include "brimlo/afx_collections.h"

namespace brimlo::afx {

namespace {

// atomic: a list may live on a thread other than the main one
std::atomic<std::size_t> g_live_blocks = 0;

constexpr std::size_t round_up(std::size_t size) {
  constexpr std::size_t align = alignof(std::max_align_t);
  return (size + align - 1) / align * align;
}

}  // namespace

struct LinkedNodes::Block {
  Block* next;
};

std::size_t live_list_blocks() { return g_live_blocks.load(std::memory_order_relaxed); }

LinkedNodes::LinkedNodes(std::size_t node_size, INT_PTR block_size)
    : node_size_(round_up(std::max(node_size, sizeof(ListLink)))),
      block_size_(block_size > 0 ? static_cast<std::size_t>(block_size) : 1) {}

LinkedNodes::~LinkedNodes() { clear(); }

ListLink* LinkedNodes::at_index(INT_PTR index) const {
  if (index < 0 || index >= count_) return nullptr;
  // walk from the nearer end
  if (index < count_ / 2) {
    ListLink* node = head_;
    while (index-- > 0) node = node->next;
    return node;
  }
  ListLink* node = tail_;
  for (INT_PTR i = count_ - 1; i > index; --i) node = node->prev;
  return node;
}

void* LinkedNodes::take() {
  if (!free_) {
    constexpr std::size_t header = round_up(sizeof(Block));
    auto* bytes = static_cast<std::byte*>(::operator new(header + node_size_ * block_size_));
    blocks_ = new (bytes) Block{blocks_};
    g_live_blocks.fetch_add(1, std::memory_order_relaxed);
    // pushed last to first, so that nodes are handed out in address order
    for (std::size_t i = block_size_; i-- > 0;) free_ = new (bytes + header + i * node_size_) ListLink{free_, nullptr};
  }
  ListLink* node = free_;
  free_ = node->next;
  return node;
}

void LinkedNodes::link_before(ListLink* before, ListLink* node) { splice(before ? before->prev : nullptr, node); }

void LinkedNodes::link_after(ListLink* after, ListLink* node) { splice(after ? after : tail_, node); }

// links node after the given one, or at the head for null
void LinkedNodes::splice(ListLink* after, ListLink* node) {
  node->prev = after;
  node->next = after ? after->next : head_;
  (node->next ? node->next->prev : tail_) = node;
  (after ? after->next : head_) = node;
  ++count_;
}

void LinkedNodes::unlink(ListLink* node) {
  assert(node && count_ > 0);
  (node->prev ? node->prev->next : head_) = node->next;
  (node->next ? node->next->prev : tail_) = node->prev;
  --count_;
  free_ = new (node) ListLink{free_, nullptr};
  if (count_ == 0) clear();
}

void LinkedNodes::clear() {
  while (blocks_) {
    Block* next = blocks_->next;
    ::operator delete(blocks_);
    g_live_blocks.fetch_sub(1, std::memory_order_relaxed);
    blocks_ = next;
  }
  head_ = tail_ = free_ = nullptr;
  count_ = 0;
}

}  // namespace brimlo::afx
