// rx_and_arrays.cpp - run-time classes, id arrays, id mappings and result buffers.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_object_id_array.h"
#include "brimlo/bm_rx_object.h"
#include "brimlo/resbuf.h"

// Provides the support types of the object model: class descriptors linked to their parents, a
// growable array of object ids, a list of id pairs unique by key, and chains of result buffers.
// The array owns one block of physical_ slots, of which the first logical_ are in use, and its
// growth goes through growFor to setPhysicalLength, which moves the contents. For result buffers,
// bmutRbValueKind decides which values own heap memory, and bmutRelRb frees by that answer.
BmRxClass* BmRxObject::desc() {
  static BmRxClass cls(L"BmRxObject", nullptr);
  return &cls;
}

// Descriptors are compared by address, so each class must have exactly one. A class counts as
// derived from itself, and null gives false.
bool BmRxClass::isDerivedFrom(const BmRxClass* other) const {
  for (const BmRxClass* c = this; c; c = c->parent_)
    if (c == other) return true;
  return false;
}

// Object-id arrays.

BmDbObjectIdArray::BmDbObjectIdArray(std::int32_t physicalLength, std::int32_t growLength)
    : grow_(growLength > 0 ? growLength : 8) {
  if (physicalLength > 0) setPhysicalLength(physicalLength);
}

// The growth length is set here because assignment uses it but does not copy it.
BmDbObjectIdArray::BmDbObjectIdArray(const BmDbObjectIdArray& other) : grow_(other.grow_) { *this = other; }

// The source is left empty but usable, and keeps its growth length.
BmDbObjectIdArray::BmDbObjectIdArray(BmDbObjectIdArray&& other) noexcept
    : data_(other.data_), physical_(other.physical_), logical_(other.logical_), grow_(other.grow_) {
  other.data_ = nullptr;
  other.physical_ = other.logical_ = 0;
}

// Reuses the present block if it is large enough. The array keeps its own growth length, whereas
// move assignment takes over the other's.
BmDbObjectIdArray& BmDbObjectIdArray::operator=(const BmDbObjectIdArray& other) {
  if (this == &other) return *this;
  if (physical_ < other.logical_) growFor(other.logical_);
  std::copy(other.data_, other.data_ + other.logical_, data_);
  logical_ = other.logical_;
  return *this;
}

BmDbObjectIdArray& BmDbObjectIdArray::operator=(BmDbObjectIdArray&& other) noexcept {
  // Without this test, moving an array onto itself would delete its own block.
  if (this == &other) return *this;
  delete[] data_;
  data_ = other.data_;
  physical_ = other.physical_;
  logical_ = other.logical_;
  grow_ = other.grow_;
  other.data_ = nullptr;
  other.physical_ = other.logical_ = 0;
  return *this;
}

BmDbObjectIdArray::~BmDbObjectIdArray() { delete[] data_; }

void BmDbObjectIdArray::setGrowLength(std::int32_t growLength) {
  if (growLength > 0) grow_ = growLength;
}

// Grows by the larger of grow_ and the present size, the latter capped at kMaxGrowthStep, but at
// least to needed. An empty array with grow_ 8 asked for 1 slot gets 8.
void BmDbObjectIdArray::growFor(std::int32_t needed) {
  std::int32_t step = std::min(physical_, kMaxGrowthStep);
  std::int32_t grown = std::max(needed, physical_ + std::max(grow_, step));
  setPhysicalLength(grown);
}

// Sets the exact capacity. Shrinking below the used length drops the tail: 10 ids cut to 4 keep
// the first 4. Zero frees the block; a negative length is ignored.
void BmDbObjectIdArray::setPhysicalLength(std::int32_t n) {
  if (n < 0 || n == physical_) return;
  // Allocated before the old block is deleted, so a failed allocation leaves the array as it was.
  BmDbObjectId* block = n > 0 ? new BmDbObjectId[n] : nullptr;
  std::int32_t keep = std::min(logical_, n);
  std::copy(data_, data_ + keep, block);
  delete[] data_;
  data_ = block;
  physical_ = n;
  logical_ = keep;
}

void BmDbObjectIdArray::setLogicalLength(std::int32_t n) {
  if (n < 0) return;
  if (n > physical_) growFor(n);
  // Slots past the used length may still hold ids removed earlier, so they are reset to null ids.
  for (std::int32_t i = logical_; i < n; ++i) data_[i] = BmDbObjectId();
  logical_ = n;
}

void BmDbObjectIdArray::release() {
  delete[] data_;
  data_ = nullptr;
  physical_ = logical_ = 0;
}

// Returns the index of the new id.
std::int32_t BmDbObjectIdArray::append(const BmDbObjectId& id) {
  if (logical_ == physical_) {
    // Growing deletes the old block, and a reference into it would then dangle.
    BmDbObjectId copy = id;  // id may live in this array
    growFor(logical_ + 1);
    data_[logical_] = copy;
  } else {
    data_[logical_] = id;
  }
  return logical_++;
}

std::int32_t BmDbObjectIdArray::find(const BmDbObjectId& id) const {
  for (std::int32_t i = 0; i < logical_; ++i)
    if (data_[i] == id) return i;
  return -1;
}

void BmDbObjectIdArray::removeAt(std::int32_t i) {
  if (i < 0 || i >= logical_) return;
  // Closes the gap by shifting the later ids down, which keeps their order; the capacity stays the
  // same.
  std::copy(data_ + i + 1, data_ + logical_, data_ + i);
  --logical_;
}

// Removes the first match only, so a duplicate further on remains.
bool BmDbObjectIdArray::remove(const BmDbObjectId& id) {
  std::int32_t i = find(id);
  if (i < 0) return false;
  removeAt(i);
  return true;
}

// Id mappings.

void BmDbIdMapping::assign(const BmDbIdPair& pair) {
  // Replacing a pair with the same key keeps keys unique, so compute can stop at its first match.
  for (BmDbIdPair& p : pairs_)
    if (p.key() == pair.key()) {
      p = pair;
      return;
    }
  pairs_.push_back(pair);
}

// The caller fills in the key and gets the whole pair back. If the key is not found, pair is
// unchanged.
bool BmDbIdMapping::compute(BmDbIdPair& pair) const {
  for (const BmDbIdPair& p : pairs_)
    if (p.key() == pair.key()) {
      pair = p;
      return true;
    }
  return false;
}

// Result buffers.

BmRbValueKind bmutRbValueKind(int t) {
  // The kind also settles ownership: bmutRelRb frees the value for kString and kBinary only, so
  // moving a code between kinds changes what is freed. Code 1005 is a string, although its
  // neighbour 1004 is binary.
  if (t == RTSTR || (t >= 0 && t <= 9) || (t >= 100 && t <= 102) || (t >= 300 && t <= 309) ||
      (t >= 410 && t <= 419) || (t >= 430 && t <= 439) || (t >= 470 && t <= 479) || t == 999 ||
      (t >= 1000 && t <= 1003) || t == 1005)
    return BmRbValueKind::kString;
  if (t == 1004 || (t >= 310 && t <= 319)) return BmRbValueKind::kBinary;
  if (t == RTREAL || t == RTANG || (t >= 40 && t <= 59) || (t >= 140 && t <= 149) || (t >= 1040 && t <= 1042))
    return BmRbValueKind::kReal;
  if (t == RTPOINT || t == RT3DPOINT || (t >= 10 && t <= 17) || (t >= 1010 && t <= 1013)) return BmRbValueKind::kPoint;
  if (t == RTSHORT || (t >= 60 && t <= 79) || (t >= 170 && t <= 179) || (t >= 270 && t <= 289) || t == 1070)
    return BmRbValueKind::kShort;
  if (t == RTLONG || (t >= 90 && t <= 99) || t == 1071) return BmRbValueKind::kLong;
  if (t >= 160 && t <= 169) return BmRbValueKind::kLong64;
  if (t == RTENAME || t == RTPICKS || (t >= 330 && t <= 369)) return BmRbValueKind::kName;
  return BmRbValueKind::kNone;
}

// Zeroed memory gives a null rbnext and null value pointers, so a buffer that was never filled can
// go to bmutRelRb. Returns null when memory runs out.
resbuf* bmutNewRb(int restype) {
  auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  if (rb) rb->restype = static_cast<short>(restype);
  return rb;
}

// Frees the whole chain. String and binary values must come from malloc or calloc, and restype
// must still match the stored value.
int bmutRelRb(resbuf* chain) {
  while (chain) {
    // Read before the node is freed.
    resbuf* next = chain->rbnext;
    BmRbValueKind kind = bmutRbValueKind(chain->restype);
    if (kind == BmRbValueKind::kString) std::free(chain->resval.rstring);
    else if (kind == BmRbValueKind::kBinary) std::free(chain->resval.rbinary.buf);
    std::free(chain);
    chain = next;
  }
  return RTNORM;
}

// Copies the text, with null giving an empty string. The restype should be a string code, since
// bmutRelRb would not free the text under another kind.
resbuf* bmutBuildStringRb(int restype, const wchar_t* text) {
  resbuf* rb = bmutNewRb(restype);
  if (!rb) return nullptr;
  std::size_t n = text ? std::wcslen(text) : 0;
  // One more character for the terminator: a text of 3 takes 4.
  rb->resval.rstring = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
  if (!rb->resval.rstring) {
    std::free(rb);
    return nullptr;
  }
  if (n) std::wmemcpy(rb->resval.rstring, text, n);
  rb->resval.rstring[n] = L'\0';
  return rb;
}
