// ob_list.cpp - CObList: a list of CObject pointers over the shared node list.
#include <cassert>

#include "afx/node_list.h"
#include "brimlo/afx_collections.h"

// Gives CObject pointers a list interface by handing the calls to the shared node list. Only the
// pointers are stored: removing an element or destroying the list frees nodes and leaves the
// objects alone, so their lifetime is the caller's concern. A position stays valid until its node
// is removed.
CObList::CObList(INT_PTR nBlockSize) : nodes_(nBlockSize) {}

CObList::~CObList() = default;

// The reference leads into the node, so assigning to it replaces the stored pointer; the list must
// not be empty.
CObject*& CObList::GetHead() { return nodes_.head(); }
const CObject* CObList::GetHead() const { return nodes_.head(); }
CObject*& CObList::GetTail() { return nodes_.tail(); }
const CObject* CObList::GetTail() const { return nodes_.tail(); }
CObject* CObList::RemoveHead() { return nodes_.remove_head(); }
CObject* CObList::RemoveTail() { return nodes_.remove_tail(); }

POSITION CObList::AddHead(CObject* newElement) { return nodes_.insert_before(nullptr, newElement); }
POSITION CObList::AddTail(CObject* newElement) { return nodes_.insert_after(nullptr, newElement); }

// Copies the pointers in order and leaves the other list as it was, so both then refer to the same
// objects.
void CObList::AddHead(CObList* pNewList) {
  assert(pNewList);
  nodes_.add_head(pNewList->nodes_);
}

void CObList::AddTail(CObList* pNewList) {
  assert(pNewList);
  nodes_.add_tail(pNewList->nodes_);
}

void CObList::RemoveAll() { nodes_.clear(); }

POSITION CObList::GetHeadPosition() const { return nodes_.head_position(); }
POSITION CObList::GetTailPosition() const { return nodes_.tail_position(); }

// Returns the element at the position and then steps it, to null after the last.
CObject*& CObList::GetNext(POSITION& rPosition) { return nodes_.next(rPosition); }
const CObject* CObList::GetNext(POSITION& rPosition) const { return nodes_.next(rPosition); }
CObject*& CObList::GetPrev(POSITION& rPosition) { return nodes_.prev(rPosition); }
const CObject* CObList::GetPrev(POSITION& rPosition) const { return nodes_.prev(rPosition); }

CObject*& CObList::GetAt(POSITION position) { return nodes_.at(position); }
const CObject* CObList::GetAt(POSITION position) const { return nodes_.at(position); }
void CObList::SetAt(POSITION pos, CObject* newElement) { nodes_.at(pos) = newElement; }
void CObList::RemoveAt(POSITION position) { nodes_.remove_at(position); }

POSITION CObList::InsertBefore(POSITION position, CObject* newElement) {
  return nodes_.insert_before(position, newElement);
}

POSITION CObList::InsertAfter(POSITION position, CObject* newElement) {
  return nodes_.insert_after(position, newElement);
}

// Compares addresses, not the contents of the objects.
POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const { return nodes_.find(searchValue, startAfter); }

POSITION CObList::FindIndex(INT_PTR nIndex) const { return nodes_.find_index(nIndex); }
