// node_list.h - the members of NodeList, the list logic CObList and CStringList share.
#pragma once

#include <cassert>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "brimlo/afx_collections.h"

namespace brimlo::afx {

// Implements a typed doubly linked list on top of an untyped node chain. The chain hands out raw
// memory and keeps the links and the count, while the code here constructs and destroys the value
// stored behind each link. A POSITION is the address of a node's link, with null for no node, and
// it holds good until that node is removed. Insertion takes memory, constructs the node and then
// links it; removal destroys the value before giving the node back.
template <class T>
struct NodeList<T>::Node : ListLink {
  T value;
};

template <class T>
typename NodeList<T>::Node* NodeList<T>::node_of(ListLink* link) {
  return static_cast<Node*>(link);
}

template <class T>
typename NodeList<T>::Node* NodeList<T>::node_of(POSITION position) {
  assert(position);
  return static_cast<Node*>(reinterpret_cast<ListLink*>(position));
}

template <class T>
POSITION NodeList<T>::position_of(ListLink* link) {
  return reinterpret_cast<POSITION>(link);
}

template <class T>
NodeList<T>::NodeList(INT_PTR block_size) : nodes_(sizeof(Node), block_size) {}

// Values must be destroyed here: the chain's own destructor frees the blocks without running any
// value's destructor.
template <class T>
NodeList<T>::~NodeList() {
  clear();
}

template <class T>
POSITION NodeList<T>::head_position() const {
  return position_of(nodes_.head());
}

template <class T>
POSITION NodeList<T>::tail_position() const {
  return position_of(nodes_.tail());
}

template <class T>
T& NodeList<T>::at(POSITION position) const {
  return node_of(position)->value;
}

template <class T>
T& NodeList<T>::next(POSITION& position) const {
  Node* node = node_of(position);
  // Moves on before returning, so the result belongs to the node just left; after the last node
  // the position becomes null.
  position = position_of(node->next);
  return node->value;
}

template <class T>
T& NodeList<T>::prev(POSITION& position) const {
  Node* node = node_of(position);
  position = position_of(node->prev);
  return node->value;
}

template <class T>
T& NodeList<T>::head() const {
  assert(count() > 0);
  return node_of(nodes_.head())->value;
}

template <class T>
T& NodeList<T>::tail() const {
  assert(count() > 0);
  return node_of(nodes_.tail())->value;
}

template <class T>
T NodeList<T>::remove_head() {
  assert(count() > 0);
  return take_at(head_position());
}

template <class T>
T NodeList<T>::remove_tail() {
  assert(count() > 0);
  return take_at(tail_position());
}

template <class T>
T NodeList<T>::take_at(POSITION position) {
  // Moved out first, because remove_at destroys the value in its node.
  T value = std::move(at(position));
  remove_at(position);
  return value;
}

template <class T>
void NodeList<T>::remove_at(POSITION position) {
  Node* node = node_of(position);
  // Must precede unlink, which reuses the memory for a free link and releases all blocks once the
  // last node goes.
  std::destroy_at(&node->value);
  nodes_.unlink(node);
}

template <class T>
void NodeList<T>::clear() {
  // values without a destructor are left as they are, so that emptying stays one step
  if constexpr (!std::is_trivially_destructible_v<T>) {
    // Destroying a value leaves its link intact, so next can still be read.
    for (ListLink* link = nodes_.head(); link; link = link->next) std::destroy_at(&node_of(link)->value);
  }
  nodes_.clear();
}

// A null position inserts at the head. The value may live in this list, since taking a node never
// moves the others.
template <class T>
POSITION NodeList<T>::insert_before(POSITION position, const T& value) {
  auto* node = new (nodes_.take()) Node{{nullptr, nullptr}, value};
  nodes_.link_before(position ? node_of(position) : nullptr, node);
  return position_of(node);
}

// A null position appends at the tail.
template <class T>
POSITION NodeList<T>::insert_after(POSITION position, const T& value) {
  auto* node = new (nodes_.take()) Node{{nullptr, nullptr}, value};
  nodes_.link_after(position ? node_of(position) : nullptr, node);
  return position_of(node);
}

template <class T>
void NodeList<T>::add_head(const NodeList& other) {
  // counted from its tail backwards: keeps its order, and a chain added to
  // itself stops at its old head
  const INT_PTR count = other.count();
  ListLink* link = other.nodes_.tail();
  for (INT_PTR i = 0; i < count; ++i) {
    ListLink* prev = link->prev;
    insert_before(nullptr, node_of(link)->value);
    link = prev;
  }
}

template <class T>
void NodeList<T>::add_tail(const NodeList& other) {
  // Fixed before the loop, so a list added to itself copies just its old nodes: a, b becomes a, b,
  // a, b.
  const INT_PTR count = other.count();
  ListLink* link = other.nodes_.head();
  for (INT_PTR i = 0; i < count; ++i, link = link->next) insert_after(nullptr, node_of(link)->value);
}

template <class T>
template <class Key>
POSITION NodeList<T>::find(const Key& key, POSITION start_after) const {
  // The search begins behind start_after, so passing the last hit finds the next one.
  for (ListLink* link = start_after ? node_of(start_after)->next : nodes_.head(); link; link = link->next) {
    if (node_of(link)->value == key) return position_of(link);
  }
  return nullptr;
}

template <class T>
POSITION NodeList<T>::find_index(INT_PTR index) const {
  return position_of(nodes_.at_index(index));
}

}  // namespace brimlo::afx
