// bm_db_object_id_array.h - the host's growable array of object ids.
#pragma once

#include <cstdint>

#include "brimlo/bm_db_object_id.h"

/// Owns a block of id slots. Appending to a full array grows it to
/// max(logical + 1, physical + max(grow length, min(physical, 8192))): it
/// doubles up to 8192 ids, then grows by 8192 at a time, never by less than
/// the grow length.
class BmDbObjectIdArray {
 public:
  static constexpr std::int32_t kMaxGrowthStep = 8192;

  explicit BmDbObjectIdArray(std::int32_t physicalLength = 0, std::int32_t growLength = 8);
  BmDbObjectIdArray(const BmDbObjectIdArray& other);
  BmDbObjectIdArray(BmDbObjectIdArray&& other) noexcept;
  BmDbObjectIdArray& operator=(const BmDbObjectIdArray& other);
  BmDbObjectIdArray& operator=(BmDbObjectIdArray&& other) noexcept;
  ~BmDbObjectIdArray();

  std::int32_t append(const BmDbObjectId& id);  ///< returns the new element's index
  std::int32_t length() const { return logical_; }
  std::int32_t logicalLength() const { return logical_; }
  std::int32_t physicalLength() const { return physical_; }
  std::int32_t growLength() const { return grow_; }
  void setGrowLength(std::int32_t growLength);
  bool isEmpty() const { return logical_ == 0; }

  /// Reallocates to exactly n null slots, keeping min(logical, n) elements;
  /// nothing happens when n is negative or equals the physical length.
  void setPhysicalLength(std::int32_t n);
  /// Sets the number of used slots, growing the block when needed.
  void setLogicalLength(std::int32_t n);
  void removeAll() { logical_ = 0; }  ///< empties, keeping the block
  void release();                     ///< frees the block; both lengths 0

  BmDbObjectId& operator[](std::int32_t i) { return data_[i]; }
  const BmDbObjectId& operator[](std::int32_t i) const { return data_[i]; }
  const BmDbObjectId& at(std::int32_t i) const { return data_[i]; }
  const BmDbObjectId* asArrayPtr() const { return data_; }

  bool contains(const BmDbObjectId& id) const { return find(id) >= 0; }
  std::int32_t find(const BmDbObjectId& id) const;  ///< first index, or -1
  void removeAt(std::int32_t i);                     ///< keeps the order of the rest
  bool remove(const BmDbObjectId& id);               ///< removes the first occurrence

  const BmDbObjectId* begin() const { return data_; }
  const BmDbObjectId* end() const { return data_ + logical_; }

 private:
  void growFor(std::int32_t needed);

  BmDbObjectId* data_ = nullptr;
  std::int32_t physical_ = 0;
  std::int32_t logical_ = 0;
  std::int32_t grow_ = 8;
};
