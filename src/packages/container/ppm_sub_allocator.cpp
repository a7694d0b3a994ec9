/*
 * Serves AllocUnits from the free list of the request's size class, then from the untouched gap
 * between FLoUnit and FHiUnit, and last by cutting up a larger free block. Start builds the size
 * tables; Restart must follow before the first allocation, since it sets the gap and clears the
 * lists. Freed neighbours are not merged.
 */
#include "packages/container/ppm_sub_allocator.h"

#include <cstring>
#include <new>

namespace packages {

namespace {

constexpr uint32_t kHeapStart = TPpmSubAllocator::kUnitSize;  // unit 0 stays free for null
constexpr uint32_t kBlockBytes = TPpmSubAllocator::kMaxUnits * TPpmSubAllocator::kUnitSize;
constexpr uint32_t kReserveBytes = TPpmSubAllocator::kMaxUnits * kBlockBytes;

}  // namespace

bool TPpmSubAllocator::Start(uint32_t bytes) {
  // The gap starts above the reserve of 196608 bytes; a smaller area would put FLoUnit above
  // FHiUnit and wrap their unsigned difference.
  if (bytes <= kReserveBytes) return false;
  FBase.reset(new (std::nothrow) uint8_t[kHeapStart + bytes]);
  if (!FBase) return false;
  // The null unit is zero, so that a null reference reads as an empty context.
  std::memset(FBase.get(), 0, kHeapStart);
  FSize = bytes;
  for (int i = 0, k = 0; i < kIndexCount; ++i) {
    // Class sizes grow by 1, 2, 3, then 4 units: 1 to 4, 6 to 12, 15 to 24, 28 to 128. A request
    // for 5 units maps to the 6-unit class.
    int step = i >= 12 ? 4 : (i >> 2) + 1;
    do {
      FUnits2Index[k++] = static_cast<uint8_t>(i);
    } while (--step);
    FIndex2Units[i] = static_cast<uint8_t>(k);
  }
  return true;
}

void TPpmSubAllocator::Restart() {
  std::memset(FFreeList, 0, sizeof FFreeList);
  FReserve = kHeapStart;
  FLoUnit = kHeapStart + kReserveBytes;
  FHiUnit = kHeapStart + FSize / kUnitSize * kUnitSize;
}

uint32_t TPpmSubAllocator::NextOf(uint32_t ref) {
  uint32_t next;
  std::memcpy(&next, Ptr(ref), sizeof next);
  return next;
}

void TPpmSubAllocator::InsertNode(uint32_t ref, int index) {
  // The link overwrites the block's first four bytes, so contents must be copied out before
  // filing.
  std::memcpy(Ptr(ref), &FFreeList[index], sizeof FFreeList[index]);
  FFreeList[index] = ref;
}

uint32_t TPpmSubAllocator::RemoveNode(int index) {
  uint32_t ref = FFreeList[index];
  FFreeList[index] = NextOf(ref);
  return ref;
}

// Files the units of an old-index block beyond its first new-index units, in at most two pieces.
void TPpmSubAllocator::SplitBlock(uint32_t ref, int oldIndex, int newIndex) {
  ref += IndexToBytes(newIndex);
  int rest = FIndex2Units[oldIndex] - FIndex2Units[newIndex];
  int i = UnitsToIndex(rest);
  // With no exact class the rest is cut in two: 127 units become 124 and 3. The second piece is at
  // most 3 units, which always has its own class.
  if (FIndex2Units[i] != rest) {
    InsertNode(ref, --i);
    ref += IndexToBytes(i);
    rest -= FIndex2Units[i];
    i = UnitsToIndex(rest);
  }
  InsertNode(ref, i);
}

void TPpmSubAllocator::ReleaseReserve() {
  if (FReserve == 0) return;
  for (uint32_t block = 0; block < kMaxUnits; ++block)
    InsertNode(FReserve + block * kBlockBytes, kIndexCount - 1);
  FReserve = 0;
}

uint32_t TPpmSubAllocator::AllocUnitsRare(int index) {
  ReleaseReserve();
  for (int i = index + 1; i < kIndexCount; ++i) {
    if (FFreeList[i] == 0) continue;
    uint32_t ref = RemoveNode(i);
    SplitBlock(ref, i, index);
    return ref;
  }
  return 0;
}

uint32_t TPpmSubAllocator::AllocUnits(int units) {
  int index = UnitsToIndex(units);
  if (FFreeList[index] != 0) return RemoveNode(index);
  uint32_t bytes = IndexToBytes(index);
  if (FHiUnit - FLoUnit >= bytes) {
    uint32_t ref = FLoUnit;
    FLoUnit += bytes;
    return ref;
  }
  return AllocUnitsRare(index);
}

uint32_t TPpmSubAllocator::AllocContext() {
  if (FHiUnit != FLoUnit) return FHiUnit -= kUnitSize;
  return AllocUnits(1);
}

uint32_t TPpmSubAllocator::ExpandUnits(uint32_t old, int oldUnits) {
  int i0 = UnitsToIndex(oldUnits);
  // Growing from 5 to 6 units keeps the block, from 6 to 7 moves it. oldUnits must be below
  // kMaxUnits, where the table ends.
  if (i0 == UnitsToIndex(oldUnits + 1)) return old;
  uint32_t ref = AllocUnits(oldUnits + 1);
  if (ref != 0) {
    std::memcpy(Ptr(ref), Ptr(old), oldUnits * kUnitSize);
    InsertNode(old, i0);
  }
  return ref;
}

uint32_t TPpmSubAllocator::ShrinkUnits(uint32_t old, int oldUnits, int newUnits) {
  int i0 = UnitsToIndex(oldUnits);
  int i1 = UnitsToIndex(newUnits);
  if (i0 == i1) return old;
  // Moving into a free block of the right class keeps the old one whole for reuse, so callers must
  // adopt the returned reference.
  if (FFreeList[i1] != 0) {
    uint32_t ref = RemoveNode(i1);
    std::memcpy(Ptr(ref), Ptr(old), newUnits * kUnitSize);
    InsertNode(old, i0);
    return ref;
  }
  SplitBlock(old, i0, i1);
  return old;
}

}  // namespace packages
