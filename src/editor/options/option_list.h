#pragma once

#include <string>
#include <vector>

#include "foundation/util/option_value.h"

namespace editor {

// One option list of a product (pages, covers, finish, ...): its values in order, each marked
// unavailable when no visible variant with it fits the other choices, and the chosen one.
// Unavailable values stay in the list and can be chosen; they are only never chosen for the
// customer.
class TOptionList {
 public:
  static constexpr int kNone = -1;

  const std::vector<foundation::TV>& Items() const { return FItems; }
  bool Empty() const { return FItems.empty(); }
  int ItemIndex() const { return FIndex; }
  // The chosen value's text; empty when nothing is chosen.
  std::string ChosenText() const;
  bool IsChosen() const { return FIndex != kNone; }

  void Choose(int index);
  void Clear();
  // Appends the value as available unless it is listed already.
  void AddOnce(const std::string& value);
  // New values are appended in order; listed ones take the new unavailable flag.
  void Merge(const std::vector<foundation::TV>& values);
  // Chooses the value when listed and available, else the first available one (none when all
  // are unavailable); returns the chosen text.
  std::string ChoosePreferring(const std::string& value);

 private:
  int IndexOf(const std::string& value) const;

  std::vector<foundation::TV> FItems;
  int FIndex = kNone;
};

}  // namespace editor
