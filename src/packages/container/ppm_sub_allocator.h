#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace packages {

// The PPM model's memory: one fixed area handed out in 12-byte units from free lists of 38
// sizes, with variant G's policy: contexts are cut from the top, units from the bottom, and the
// lowest 128 x 128 units are held back until the rest runs out. Everything inside is addressed by
// 32-bit offsets from the area's start (0 is null), so the model's layout is the same on every
// platform.
class TPpmSubAllocator {
 public:
  static constexpr uint32_t kUnitSize = 12;
  static constexpr int kIndexCount = 38;
  static constexpr int kMaxUnits = 128;

  // False when the area cannot be allocated.
  bool Start(uint32_t bytes);
  // Empties the area.
  void Restart();

  uint8_t* Ptr(uint32_t ref) { return FBase.get() + ref; }
  uint32_t Ref(const void* ptr) const {
    return static_cast<uint32_t>(static_cast<const uint8_t*>(ptr) - FBase.get());
  }

  // Each returns 0 when the area is exhausted; a failed expansion keeps the old block.
  uint32_t AllocContext();
  uint32_t AllocUnits(int units);
  uint32_t ExpandUnits(uint32_t old, int oldUnits);
  uint32_t ShrinkUnits(uint32_t old, int oldUnits, int newUnits);
  void FreeUnits(uint32_t ref, int units) { InsertNode(ref, UnitsToIndex(units)); }

 private:
  int UnitsToIndex(int units) const { return FUnits2Index[units - 1]; }
  uint32_t IndexToBytes(int index) const { return FIndex2Units[index] * kUnitSize; }
  uint32_t NextOf(uint32_t ref);
  void InsertNode(uint32_t ref, int index);
  uint32_t RemoveNode(int index);
  void SplitBlock(uint32_t ref, int oldIndex, int newIndex);
  void ReleaseReserve();
  uint32_t AllocUnitsRare(int index);

  std::unique_ptr<uint8_t[]> FBase;
  uint32_t FSize = 0;
  uint32_t FLoUnit = 0, FHiUnit = 0;
  uint32_t FReserve = 0;  // start of the held-back units, 0 once they are released
  uint32_t FFreeList[kIndexCount] = {};
  uint8_t FIndex2Units[kIndexCount] = {};
  uint8_t FUnits2Index[kMaxUnits] = {};
};

}  // namespace packages
