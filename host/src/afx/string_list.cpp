// string_list.cpp - CStringList: a list of owned strings over the shared node list.
#include <cassert>

#include "afx/node_list.h"
#include "brimlo/afx_collections.h"

// Gives a list of strings over the shared node list, where each node owns its own CString. Pointer
// arguments to the adding and inserting calls are first made into a CString, and then both kinds
// of call end in the same two insert methods. Removing a node destroys its string, so references
// and positions obtained for it must not be used afterwards.
CStringList::CStringList(INT_PTR nBlockSize) : nodes_(nBlockSize) {}

CStringList::~CStringList() = default;

// Editing through the reference changes the string inside the list; the list must not be empty.
CString& CStringList::GetHead() { return nodes_.head(); }
const CString& CStringList::GetHead() const { return nodes_.head(); }
CString& CStringList::GetTail() { return nodes_.tail(); }
const CString& CStringList::GetTail() const { return nodes_.tail(); }
// The string is moved out of its node before the node goes, so the result outlives it.
CString CStringList::RemoveHead() { return nodes_.remove_head(); }
CString CStringList::RemoveTail() { return nodes_.remove_tail(); }

// Null text is stored as an empty string, and a null position means the head.
POSITION CStringList::AddHead(LPCWSTR newElement) { return InsertBefore(nullptr, CString(newElement)); }
POSITION CStringList::AddHead(const CString& newElement) { return InsertBefore(nullptr, newElement); }
POSITION CStringList::AddTail(LPCWSTR newElement) { return InsertAfter(nullptr, CString(newElement)); }
POSITION CStringList::AddTail(const CString& newElement) { return InsertAfter(nullptr, newElement); }

// Copies the strings in order; the other list keeps its own, and a list may be added to itself.
void CStringList::AddHead(CStringList* pNewList) {
  assert(pNewList);
  nodes_.add_head(pNewList->nodes_);
}

void CStringList::AddTail(CStringList* pNewList) {
  assert(pNewList);
  nodes_.add_tail(pNewList->nodes_);
}

void CStringList::RemoveAll() { nodes_.clear(); }

POSITION CStringList::GetHeadPosition() const { return nodes_.head_position(); }
POSITION CStringList::GetTailPosition() const { return nodes_.tail_position(); }

CString& CStringList::GetNext(POSITION& rPosition) { return nodes_.next(rPosition); }
const CString& CStringList::GetNext(POSITION& rPosition) const { return nodes_.next(rPosition); }
CString& CStringList::GetPrev(POSITION& rPosition) { return nodes_.prev(rPosition); }
const CString& CStringList::GetPrev(POSITION& rPosition) const { return nodes_.prev(rPosition); }

CString& CStringList::GetAt(POSITION position) { return nodes_.at(position); }
const CString& CStringList::GetAt(POSITION position) const { return nodes_.at(position); }
// Overwrites the string in place, so the position stays valid; null text empties it.
void CStringList::SetAt(POSITION pos, LPCWSTR newElement) { nodes_.at(pos) = newElement; }
void CStringList::SetAt(POSITION pos, const CString& newElement) { nodes_.at(pos) = newElement; }
void CStringList::RemoveAt(POSITION position) { nodes_.remove_at(position); }

POSITION CStringList::InsertBefore(POSITION position, LPCWSTR newElement) {
  // The explicit CString selects the other overload, which does the insertion.
  return InsertBefore(position, CString(newElement));
}

POSITION CStringList::InsertBefore(POSITION position, const CString& newElement) {
  return nodes_.insert_before(position, newElement);
}

POSITION CStringList::InsertAfter(POSITION position, LPCWSTR newElement) {
  return InsertAfter(position, CString(newElement));
}

POSITION CStringList::InsertAfter(POSITION position, const CString& newElement) {
  return nodes_.insert_after(position, newElement);
}

POSITION CStringList::Find(LPCWSTR searchValue, POSITION startAfter) const {
  // Compared through CString's operator== for pointers: case-sensitive, with null matching an
  // empty string. The search starts behind startAfter, or at the head for null.
  return nodes_.find(searchValue, startAfter);
}

// Counts from zero; an index outside the list gives null.
POSITION CStringList::FindIndex(INT_PTR nIndex) const { return nodes_.find_index(nIndex); }
