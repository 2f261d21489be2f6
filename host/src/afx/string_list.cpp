// string_list.cpp - CStringList: a list of owned strings over the shared node chain.
#include <cassert>
#include <memory>
#include <new>
#include <utility>

#include "brimlo/afx_collections.h"

namespace {

using brimlo::afx::ListLink;

struct StringNode : ListLink {
  CString value;
};

StringNode* node_of(POSITION position) {
  assert(position);
  return static_cast<StringNode*>(reinterpret_cast<ListLink*>(position));
}

StringNode* node_of(ListLink* link) { return static_cast<StringNode*>(link); }

POSITION position_of(ListLink* link) { return reinterpret_cast<POSITION>(link); }

}  // namespace

CStringList::CStringList(INT_PTR nBlockSize) : nodes_(sizeof(StringNode), nBlockSize) {}

CStringList::~CStringList() { RemoveAll(); }

CString& CStringList::GetHead() {
  assert(!IsEmpty());
  return node_of(nodes_.head())->value;
}

const CString& CStringList::GetHead() const {
  assert(!IsEmpty());
  return node_of(nodes_.head())->value;
}

CString& CStringList::GetTail() {
  assert(!IsEmpty());
  return node_of(nodes_.tail())->value;
}

const CString& CStringList::GetTail() const {
  assert(!IsEmpty());
  return node_of(nodes_.tail())->value;
}

CString CStringList::RemoveHead() {
  assert(!IsEmpty());
  POSITION head = GetHeadPosition();
  CString value = std::move(GetAt(head));
  RemoveAt(head);
  return value;
}

CString CStringList::RemoveTail() {
  assert(!IsEmpty());
  POSITION tail = GetTailPosition();
  CString value = std::move(GetAt(tail));
  RemoveAt(tail);
  return value;
}

POSITION CStringList::AddHead(LPCWSTR newElement) { return InsertBefore(nullptr, CString(newElement)); }
POSITION CStringList::AddHead(const CString& newElement) { return InsertBefore(nullptr, newElement); }
POSITION CStringList::AddTail(LPCWSTR newElement) { return InsertAfter(nullptr, CString(newElement)); }
POSITION CStringList::AddTail(const CString& newElement) { return InsertAfter(nullptr, newElement); }

void CStringList::AddHead(CStringList* pNewList) {
  assert(pNewList);
  // counted from its tail backwards: keeps its order, and a list added to
  // itself stops at its old head
  const INT_PTR count = pNewList->GetCount();
  ListLink* link = pNewList->nodes_.tail();
  for (INT_PTR i = 0; i < count; ++i) {
    ListLink* prev = link->prev;
    AddHead(node_of(link)->value);
    link = prev;
  }
}

void CStringList::AddTail(CStringList* pNewList) {
  assert(pNewList);
  const INT_PTR count = pNewList->GetCount();
  ListLink* link = pNewList->nodes_.head();
  for (INT_PTR i = 0; i < count; ++i, link = link->next) AddTail(node_of(link)->value);
}

void CStringList::RemoveAll() {
  for (ListLink* link = nodes_.head(); link; link = link->next) std::destroy_at(&node_of(link)->value);
  nodes_.clear();
}

POSITION CStringList::GetHeadPosition() const { return position_of(nodes_.head()); }

POSITION CStringList::GetTailPosition() const { return position_of(nodes_.tail()); }

CString& CStringList::GetNext(POSITION& rPosition) {
  StringNode* node = node_of(rPosition);
  rPosition = position_of(node->next);
  return node->value;
}

const CString& CStringList::GetNext(POSITION& rPosition) const {
  StringNode* node = node_of(rPosition);
  rPosition = position_of(node->next);
  return node->value;
}

CString& CStringList::GetPrev(POSITION& rPosition) {
  StringNode* node = node_of(rPosition);
  rPosition = position_of(node->prev);
  return node->value;
}

const CString& CStringList::GetPrev(POSITION& rPosition) const {
  StringNode* node = node_of(rPosition);
  rPosition = position_of(node->prev);
  return node->value;
}

CString& CStringList::GetAt(POSITION position) { return node_of(position)->value; }

const CString& CStringList::GetAt(POSITION position) const { return node_of(position)->value; }

void CStringList::SetAt(POSITION pos, LPCWSTR newElement) { node_of(pos)->value = newElement; }

void CStringList::SetAt(POSITION pos, const CString& newElement) { node_of(pos)->value = newElement; }

void CStringList::RemoveAt(POSITION position) {
  StringNode* node = node_of(position);
  std::destroy_at(&node->value);
  nodes_.unlink(node);
}

POSITION CStringList::InsertBefore(POSITION position, LPCWSTR newElement) {
  return InsertBefore(position, CString(newElement));
}

POSITION CStringList::InsertBefore(POSITION position, const CString& newElement) {
  auto* node = new (nodes_.take()) StringNode{{nullptr, nullptr}, newElement};
  nodes_.link_before(position ? node_of(position) : nullptr, node);
  return position_of(node);
}

POSITION CStringList::InsertAfter(POSITION position, LPCWSTR newElement) {
  return InsertAfter(position, CString(newElement));
}

POSITION CStringList::InsertAfter(POSITION position, const CString& newElement) {
  auto* node = new (nodes_.take()) StringNode{{nullptr, nullptr}, newElement};
  nodes_.link_after(position ? node_of(position) : nullptr, node);
  return position_of(node);
}

POSITION CStringList::Find(LPCWSTR searchValue, POSITION startAfter) const {
  for (ListLink* link = startAfter ? node_of(startAfter)->next : nodes_.head(); link; link = link->next) {
    if (node_of(link)->value == searchValue) return position_of(link);
  }
  return nullptr;
}

POSITION CStringList::FindIndex(INT_PTR nIndex) const { return position_of(nodes_.at_index(nIndex)); }
