// ob_list.cpp - CObList: a list of CObject pointers over the shared node chain.
#include <cassert>
#include <new>

#include "brimlo/afx_collections.h"

namespace {

using brimlo::afx::ListLink;

struct ObNode : ListLink {
  CObject* value;
};

ObNode* node_of(POSITION position) {
  assert(position);
  return static_cast<ObNode*>(reinterpret_cast<ListLink*>(position));
}

ObNode* node_of(ListLink* link) { return static_cast<ObNode*>(link); }

POSITION position_of(ListLink* link) { return reinterpret_cast<POSITION>(link); }

}  // namespace

CObList::CObList(INT_PTR nBlockSize) : nodes_(sizeof(ObNode), nBlockSize) {}

CObList::~CObList() = default;

CObject*& CObList::GetHead() {
  assert(!IsEmpty());
  return node_of(nodes_.head())->value;
}

const CObject* CObList::GetHead() const {
  assert(!IsEmpty());
  return node_of(nodes_.head())->value;
}

CObject*& CObList::GetTail() {
  assert(!IsEmpty());
  return node_of(nodes_.tail())->value;
}

const CObject* CObList::GetTail() const {
  assert(!IsEmpty());
  return node_of(nodes_.tail())->value;
}

CObject* CObList::RemoveHead() {
  assert(!IsEmpty());
  CObject* value = node_of(nodes_.head())->value;
  nodes_.unlink(nodes_.head());
  return value;
}

CObject* CObList::RemoveTail() {
  assert(!IsEmpty());
  CObject* value = node_of(nodes_.tail())->value;
  nodes_.unlink(nodes_.tail());
  return value;
}

POSITION CObList::AddHead(CObject* newElement) { return InsertBefore(nullptr, newElement); }

POSITION CObList::AddTail(CObject* newElement) { return InsertAfter(nullptr, newElement); }

void CObList::AddHead(CObList* pNewList) {
  assert(pNewList);
  // from its tail backwards, so that its order is kept; counted, so that a
  // list added to itself stops at its old head
  const INT_PTR count = pNewList->GetCount();
  ListLink* link = pNewList->nodes_.tail();
  for (INT_PTR i = 0; i < count; ++i) {
    ListLink* prev = link->prev;
    AddHead(node_of(link)->value);
    link = prev;
  }
}

void CObList::AddTail(CObList* pNewList) {
  assert(pNewList);
  const INT_PTR count = pNewList->GetCount();
  ListLink* link = pNewList->nodes_.head();
  for (INT_PTR i = 0; i < count; ++i, link = link->next) AddTail(node_of(link)->value);
}

void CObList::RemoveAll() { nodes_.clear(); }

POSITION CObList::GetHeadPosition() const { return position_of(nodes_.head()); }

POSITION CObList::GetTailPosition() const { return position_of(nodes_.tail()); }

CObject*& CObList::GetNext(POSITION& rPosition) {
  ObNode* node = node_of(rPosition);
  rPosition = position_of(node->next);
  return node->value;
}

const CObject* CObList::GetNext(POSITION& rPosition) const {
  ObNode* node = node_of(rPosition);
  rPosition = position_of(node->next);
  return node->value;
}

CObject*& CObList::GetPrev(POSITION& rPosition) {
  ObNode* node = node_of(rPosition);
  rPosition = position_of(node->prev);
  return node->value;
}

const CObject* CObList::GetPrev(POSITION& rPosition) const {
  ObNode* node = node_of(rPosition);
  rPosition = position_of(node->prev);
  return node->value;
}

CObject*& CObList::GetAt(POSITION position) { return node_of(position)->value; }

const CObject* CObList::GetAt(POSITION position) const { return node_of(position)->value; }

void CObList::SetAt(POSITION pos, CObject* newElement) { node_of(pos)->value = newElement; }

void CObList::RemoveAt(POSITION position) { nodes_.unlink(node_of(position)); }

POSITION CObList::InsertBefore(POSITION position, CObject* newElement) {
  auto* node = new (nodes_.take()) ObNode{{nullptr, nullptr}, newElement};
  nodes_.link_before(position ? node_of(position) : nullptr, node);
  return position_of(node);
}

POSITION CObList::InsertAfter(POSITION position, CObject* newElement) {
  auto* node = new (nodes_.take()) ObNode{{nullptr, nullptr}, newElement};
  nodes_.link_after(position ? node_of(position) : nullptr, node);
  return position_of(node);
}

POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const {
  for (ListLink* link = startAfter ? node_of(startAfter)->next : nodes_.head(); link; link = link->next) {
    if (node_of(link)->value == searchValue) return position_of(link);
  }
  return nullptr;
}

POSITION CObList::FindIndex(INT_PTR nIndex) const { return position_of(nodes_.at_index(nIndex)); }
