#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// An owning list of objects, kept in Compare order while Sorted. Lookups are binary searches.
template <typename T>
class TSortedList {
 public:
  // Returns -1, 0 or 1 for A before, equal to or after B.
  using TCompareEvent = std::function<int(const T& a, const T& b, int32_t context)>;

  TSortedList() = default;
  virtual ~TSortedList() = default;
  TSortedList(const TSortedList&) = delete;
  TSortedList& operator=(const TSortedList&) = delete;

  bool Sorted() const { return FSorted; }
  int32_t CompareContext() const { return FCompareContext; }
  void SetCompareContext(int32_t v) { FCompareContext = v; }
  TCompareEvent OnCompare;

  int Count() const { return static_cast<int>(FItems.size()); }
  T* Items(int index) const { return FItems[static_cast<size_t>(index)].get(); }

  // Without OnCompare the objects' addresses are compared.
  virtual int Compare(const T& a, const T& b) const {
    if (OnCompare) return OnCompare(a, b, FCompareContext);
    return std::less<const T*>()(&a, &b) ? -1 : (&a == &b ? 0 : 1);
  }

  // Inserts at the place Find gives when sorted (before an equal item), else appends.
  virtual int Add(std::unique_ptr<T> item) {
    int index = Count();
    if (FSorted) Find(*item, index);
    FItems.insert(FItems.begin() + index, std::move(item));
    return index;
  }

  // Sorted: binary search; index is the match or the insertion place. Otherwise a linear search
  // for the same object; index is the count when it is absent.
  virtual bool Find(const T& item, int& index) const {
    if (!FSorted) return FindObject(item, index);
    int low = 0;
    int high = Count();
    while (low < high) {
      const int middle = (low + high) / 2;
      const int c = Compare(*FItems[static_cast<size_t>(middle)], item);
      if (c == 0) {
        index = middle;
        return true;
      }
      if (c < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    index = low;
    return false;
  }

  // A merge sort: equal items keep their order, and a comparer that is not a strict order cannot
  // make it read past the items.
  virtual void Sort() {
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
                       return Compare(*a, *b) < 0;
                     });
    FSorted = true;
  }

 private:
  bool FindObject(const T& item, int& index) const {
    for (size_t i = 0; i < FItems.size(); ++i) {
      if (FItems[i].get() == &item) {
        index = static_cast<int>(i);
        return true;
      }
    }
    index = Count();
    return false;
  }

  std::vector<std::unique_ptr<T>> FItems;
  bool FSorted = true;
  int32_t FCompareContext = 0;
};

}  // namespace engine
