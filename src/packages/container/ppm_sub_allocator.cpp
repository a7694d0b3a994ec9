#include "packages/container/ppm_sub_allocator.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace packages {

namespace {

constexpr uint32_t U2B(int units) {
  return static_cast<uint32_t>(units) * TPpmSubAllocator::kUnitSize;
}

}  // namespace

bool TPpmSubAllocator::Start(uint32_t bytes) {
  // One reserved unit at the bottom keeps offset 0 free for null; one at the top is slack.
  FBase.reset(new (std::nothrow) uint8_t[bytes + 2 * kUnitSize]);
  if (!FBase) return false;
  // The reserved units are zero, so that even a null reference reads the same on every run.
  std::memset(FBase.get(), 0, kUnitSize);
  std::memset(FBase.get() + kUnitSize + bytes, 0, kUnitSize);
  FSize = bytes;
  for (int i = 0, k = 0; i < kIndexCount; ++i) {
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
  FText = kUnitSize;
  FHiUnit = FText + FSize;
  FLoUnit = FUnitsStart = FHiUnit - FSize / 8 / kUnitSize * 7 * kUnitSize;
  FGlueCount = 0;
}

bool TPpmSubAllocator::PutText(uint8_t symbol) {
  *Ptr(FText++) = symbol;
  return FText < FUnitsStart;
}

void TPpmSubAllocator::InsertNode(uint32_t ref, int index) {
  NextOf(ref) = FFreeList[index];
  FFreeList[index] = ref;
}

uint32_t TPpmSubAllocator::RemoveNode(int index) {
  uint32_t ref = FFreeList[index];
  FFreeList[index] = NextOf(ref);
  return ref;
}

void TPpmSubAllocator::SplitBlock(uint32_t ref, int oldIndex, int newIndex) {
  int rest = IndexToUnits(oldIndex) - IndexToUnits(newIndex);
  ref += U2B(IndexToUnits(newIndex));
  int i = UnitsToIndex(rest);
  if (IndexToUnits(i) != rest) {
    int k = IndexToUnits(--i);
    InsertNode(ref + U2B(k), rest - k - 1);
  }
  InsertNode(ref, i);
}

// Merges neighbouring free blocks and files them again in the largest sizes that fit.
void TPpmSubAllocator::GlueFreeBlocks() {
  std::vector<std::pair<uint32_t, uint32_t>> blocks;  // offset, units
  for (int i = 0; i < kIndexCount; ++i)
    while (FFreeList[i] != 0) blocks.emplace_back(RemoveNode(i), IndexToUnits(i));
  std::sort(blocks.begin(), blocks.end());
  size_t n = 0;
  for (const auto& block : blocks) {
    if (n > 0 && blocks[n - 1].first + U2B(static_cast<int>(blocks[n - 1].second)) == block.first)
      blocks[n - 1].second += block.second;
    else
      blocks[n++] = block;
  }
  blocks.resize(n);
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    uint32_t ref = it->first;
    int units = static_cast<int>(it->second);
    for (; units > 128; units -= 128, ref += U2B(128)) InsertNode(ref, kIndexCount - 1);
    int i = UnitsToIndex(units);
    if (IndexToUnits(i) != units) {
      int k = units - IndexToUnits(--i);
      InsertNode(ref + U2B(units - k), k - 1);
    }
    InsertNode(ref, i);
  }
}

uint32_t TPpmSubAllocator::AllocUnitsRare(int index) {
  if (FGlueCount == 0) {
    FGlueCount = 255;
    GlueFreeBlocks();
    if (FFreeList[index] != 0) return RemoveNode(index);
  }
  int i = index;
  do {
    if (++i == kIndexCount) {
      uint32_t bytes = U2B(IndexToUnits(index));
      --FGlueCount;
      if (FUnitsStart - FText > bytes) return FUnitsStart -= bytes;
      return 0;
    }
  } while (FFreeList[i] == 0);
  uint32_t ref = RemoveNode(i);
  SplitBlock(ref, i, index);
  return ref;
}

uint32_t TPpmSubAllocator::AllocUnits(int index) {
  if (FFreeList[index] != 0) return RemoveNode(index);
  uint32_t bytes = U2B(IndexToUnits(index));
  if (bytes <= FHiUnit - FLoUnit) {
    uint32_t ref = FLoUnit;
    FLoUnit += bytes;
    return ref;
  }
  return AllocUnitsRare(index);
}

uint32_t TPpmSubAllocator::AllocContext() {
  if (FHiUnit != FLoUnit) return FHiUnit -= kUnitSize;
  if (FFreeList[0] != 0) return RemoveNode(0);
  return AllocUnitsRare(0);
}

uint32_t TPpmSubAllocator::ExpandUnits(uint32_t old, int oldUnits) {
  int i0 = UnitsToIndex(oldUnits);
  int i1 = UnitsToIndex(oldUnits + 1);
  if (i0 == i1) return old;
  uint32_t ref = AllocUnits(i1);
  if (ref != 0) {
    std::memcpy(Ptr(ref), Ptr(old), U2B(oldUnits));
    InsertNode(old, i0);
  }
  return ref;
}

uint32_t TPpmSubAllocator::ShrinkUnits(uint32_t old, int oldUnits, int newUnits) {
  int i0 = UnitsToIndex(oldUnits);
  int i1 = UnitsToIndex(newUnits);
  if (i0 == i1) return old;
  if (FFreeList[i1] != 0) {
    uint32_t ref = RemoveNode(i1);
    std::memcpy(Ptr(ref), Ptr(old), U2B(newUnits));
    InsertNode(old, i0);
    return ref;
  }
  SplitBlock(old, i0, i1);
  return old;
}

}  // namespace packages
