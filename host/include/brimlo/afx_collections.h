// afx_collections.h - CObject, POSITION and the linked lists CObList and CStringList.
#pragma once

#include <cstddef>

#include "brimlo/afx_string.h"
#include "brimlo/win_types.h"

/// Root of the class library's objects: polymorphic and not copyable, so that
/// objects of derived classes can be held in a CObList by pointer.
class CObject {
 public:
  virtual ~CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 protected:
  CObject() = default;
};

/// A place in a list; null means none (before the head, after the tail).
struct AfxListPosition;
using POSITION = AfxListPosition*;

namespace brimlo::afx {

struct ListLink {
  ListLink* next;
  ListLink* prev;
};

/// The chain of nodes behind a list. Nodes come from blocks of block_size
/// nodes; a removed node goes to a free list for reuse, and every block is
/// freed when the chain becomes empty.
class LinkedNodes {
 public:
  LinkedNodes(std::size_t node_size, INT_PTR block_size);
  ~LinkedNodes();
  LinkedNodes(const LinkedNodes&) = delete;
  LinkedNodes& operator=(const LinkedNodes&) = delete;

  ListLink* head() const { return head_; }
  ListLink* tail() const { return tail_; }
  INT_PTR count() const { return count_; }
  ListLink* at_index(INT_PTR index) const;

  /// Storage for one node, to be constructed in place and then linked.
  void* take();
  /// Links a node just before (after) the given one; null means at the head
  /// (at the tail), as the lists' InsertBefore and InsertAfter do.
  void link_before(ListLink* before, ListLink* node);
  void link_after(ListLink* after, ListLink* node);
  /// Unlinks a node whose value is already destroyed and reuses its storage.
  void unlink(ListLink* node);
  /// Forgets every node (values already destroyed) and frees the blocks.
  void clear();

 private:
  struct Block;
  void splice(ListLink* after, ListLink* node);
  std::size_t node_size_;
  std::size_t block_size_;
  ListLink* head_ = nullptr;
  ListLink* tail_ = nullptr;
  INT_PTR count_ = 0;
  ListLink* free_ = nullptr;
  Block* blocks_ = nullptr;
};

/// What CObList and CStringList share: a chain of nodes that each hold one T,
/// reached by position. Its members are defined in the host, which alone
/// instantiates them. Values come out as T& even from a const chain; each list's
/// own const members decide what callers may change.
template <class T>
class NodeList {
 public:
  explicit NodeList(INT_PTR block_size);
  ~NodeList();

  INT_PTR count() const { return nodes_.count(); }
  POSITION head_position() const;
  POSITION tail_position() const;

  /// The value at a position, which must not be null; next and prev move the
  /// position on as the lists' GetNext and GetPrev do.
  T& at(POSITION position) const;
  T& next(POSITION& position) const;
  T& prev(POSITION& position) const;
  /// The first (last) value; the chain must not be empty.
  T& head() const;
  T& tail() const;
  T remove_head();
  T remove_tail();
  void remove_at(POSITION position);
  /// Destroys every value and frees the blocks.
  void clear();

  /// A null position inserts at the head (before) or the tail (after).
  POSITION insert_before(POSITION position, const T& value);
  POSITION insert_after(POSITION position, const T& value);
  /// Copies the values of another chain, keeping their order; other may be this one.
  void add_head(const NodeList& other);
  void add_tail(const NodeList& other);

  /// The first position after start_after (or from the head) whose value
  /// equals key; null when absent.
  template <class Key>
  POSITION find(const Key& key, POSITION start_after) const;
  POSITION find_index(INT_PTR index) const;

 private:
  struct Node;
  static Node* node_of(ListLink* link);
  static Node* node_of(POSITION position);
  static POSITION position_of(ListLink* link);
  T take_at(POSITION position);
  LinkedNodes nodes_;
};

}  // namespace brimlo::afx

/// A doubly linked list of CObject pointers. The list does not own the
/// objects. Misuse asserts: GetHead/GetTail/RemoveHead/RemoveTail on an empty
/// list, a null POSITION to GetNext, GetPrev, GetAt, SetAt or RemoveAt.
class CObList : public CObject {
 public:
  explicit CObList(INT_PTR nBlockSize = 10);
  ~CObList() override;

  INT_PTR GetCount() const { return nodes_.count(); }
  INT_PTR GetSize() const { return nodes_.count(); }
  BOOL IsEmpty() const { return nodes_.count() == 0; }

  CObject*& GetHead();
  const CObject* GetHead() const;
  CObject*& GetTail();
  const CObject* GetTail() const;
  CObject* RemoveHead();
  CObject* RemoveTail();

  POSITION AddHead(CObject* newElement);
  POSITION AddTail(CObject* newElement);
  /// Adds the elements of another list, keeping their order.
  void AddHead(CObList* pNewList);
  void AddTail(CObList* pNewList);
  void RemoveAll();

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  /// Return the element at rPosition and move rPosition to the next
  /// (previous) one, null past the end.
  CObject*& GetNext(POSITION& rPosition);
  const CObject* GetNext(POSITION& rPosition) const;
  CObject*& GetPrev(POSITION& rPosition);
  const CObject* GetPrev(POSITION& rPosition) const;

  CObject*& GetAt(POSITION position);
  const CObject* GetAt(POSITION position) const;
  void SetAt(POSITION pos, CObject* newElement);
  void RemoveAt(POSITION position);
  /// A null position inserts at the head (before) or the tail (after).
  POSITION InsertBefore(POSITION position, CObject* newElement);
  POSITION InsertAfter(POSITION position, CObject* newElement);

  /// The first position holding searchValue after startAfter (or from the
  /// head); null when absent.
  POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;
  /// The position of the zero-based index; null when out of range.
  POSITION FindIndex(INT_PTR nIndex) const;

 private:
  brimlo::afx::NodeList<CObject*> nodes_;
};

/// A doubly linked list of strings that owns its strings. Misuse asserts as
/// for CObList.
class CStringList : public CObject {
 public:
  explicit CStringList(INT_PTR nBlockSize = 10);
  ~CStringList() override;

  INT_PTR GetCount() const { return nodes_.count(); }
  INT_PTR GetSize() const { return nodes_.count(); }
  BOOL IsEmpty() const { return nodes_.count() == 0; }

  CString& GetHead();
  const CString& GetHead() const;
  CString& GetTail();
  const CString& GetTail() const;
  CString RemoveHead();
  CString RemoveTail();

  POSITION AddHead(LPCWSTR newElement);
  POSITION AddHead(const CString& newElement);
  POSITION AddTail(LPCWSTR newElement);
  POSITION AddTail(const CString& newElement);
  void AddHead(CStringList* pNewList);
  void AddTail(CStringList* pNewList);
  void RemoveAll();

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  CString& GetNext(POSITION& rPosition);
  const CString& GetNext(POSITION& rPosition) const;
  CString& GetPrev(POSITION& rPosition);
  const CString& GetPrev(POSITION& rPosition) const;

  CString& GetAt(POSITION position);
  const CString& GetAt(POSITION position) const;
  void SetAt(POSITION pos, LPCWSTR newElement);
  void SetAt(POSITION pos, const CString& newElement);
  void RemoveAt(POSITION position);
  POSITION InsertBefore(POSITION position, LPCWSTR newElement);
  POSITION InsertBefore(POSITION position, const CString& newElement);
  POSITION InsertAfter(POSITION position, LPCWSTR newElement);
  POSITION InsertAfter(POSITION position, const CString& newElement);

  /// The first position after startAfter (or from the head) whose string
  /// equals searchValue exactly; null when absent.
  POSITION Find(LPCWSTR searchValue, POSITION startAfter = nullptr) const;
  POSITION FindIndex(INT_PTR nIndex) const;

 private:
  brimlo::afx::NodeList<CString> nodes_;
};
