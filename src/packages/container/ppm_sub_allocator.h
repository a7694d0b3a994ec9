#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace packages {

// The PPM model's memory: one fixed area handed out in 12-byte units from free lists of 38
// sizes. Everything inside is addressed by 32-bit offsets from the area's start (0 is null),
// so the model's layout is the same on every platform and after every restart.
class TPpmSubAllocator {
 public:
  static constexpr uint32_t kUnitSize = 12;
  static constexpr int kIndexCount = 38;

  // False when the area cannot be allocated.
  bool Start(uint32_t bytes);
  // Empties the area: text grows up from the bottom, units are cut from the top 7/8.
  void Restart();

  uint8_t* Ptr(uint32_t ref) { return FBase.get() + ref; }
  uint32_t Ref(const void* ptr) const {
    return static_cast<uint32_t>(static_cast<const uint8_t*>(ptr) - FBase.get());
  }

  // Each returns 0 when the area is exhausted.
  uint32_t AllocContext();
  uint32_t AllocUnits(int index);
  uint32_t ExpandUnits(uint32_t old, int oldUnits);
  uint32_t ShrinkUnits(uint32_t old, int oldUnits, int newUnits);
  void FreeUnits(uint32_t ref, int units) { InsertNode(ref, UnitsToIndex(units)); }
  int UnitsToIndex(int units) const { return FUnits2Index[units - 1]; }
  int IndexToUnits(int index) const { return FIndex2Units[index]; }

  // The text area holds the raw symbols of contexts not yet built.
  uint32_t Text() const { return FText; }
  bool PutText(uint8_t symbol);  // false once text has reached the units
  void UnputText() { --FText; }

 private:
  uint32_t& NextOf(uint32_t ref) { return *reinterpret_cast<uint32_t*>(Ptr(ref) + 4); }
  void InsertNode(uint32_t ref, int index);
  uint32_t RemoveNode(int index);
  void SplitBlock(uint32_t ref, int oldIndex, int newIndex);
  void GlueFreeBlocks();
  uint32_t AllocUnitsRare(int index);

  std::unique_ptr<uint8_t[]> FBase;
  uint32_t FSize = 0;
  uint32_t FText = 0, FUnitsStart = 0, FLoUnit = 0, FHiUnit = 0;
  int FGlueCount = 0;
  uint32_t FFreeList[kIndexCount] = {};
  uint8_t FIndex2Units[kIndexCount] = {};
  uint8_t FUnits2Index[128] = {};
};

}  // namespace packages
