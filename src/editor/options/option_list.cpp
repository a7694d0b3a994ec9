/*
 * Keeps an option's values unique by text and remembers the choice as an index, kNone when there
 * is none. Items are appended at the end or removed all at once, so the index keeps pointing at
 * the same value while the list grows.
 */
#include "editor/options/option_list.h"

#include <algorithm>

namespace editor {

std::string TOptionList::ChosenText() const {
  return FIndex == kNone ? std::string() : FItems[FIndex].Key;
}

// An index out of range drops the choice, so Choose(0) on an empty list chooses nothing.
void TOptionList::Choose(int index) {
  FIndex = index >= 0 && index < static_cast<int>(FItems.size()) ? index : kNone;
}

void TOptionList::Clear() {
  FItems.clear();
  FIndex = kNone;
}

int TOptionList::IndexOf(const std::string& value) const {
  const auto found = std::ranges::find(FItems, value, &foundation::TV::Key);
  return found == FItems.end() ? kNone : static_cast<int>(found - FItems.begin());
}

void TOptionList::AddOnce(const std::string& value) {
  if (IndexOf(value) == kNone) FItems.emplace_back(value, false);
}

// Listed values that are missing from the argument keep their old flag.
void TOptionList::Merge(const std::vector<foundation::TV>& values) {
  for (const foundation::TV& value : values) {
    const int index = IndexOf(value.Key);
    if (index == kNone)
      FItems.push_back(value);
    else
      FItems[index].Unavailable = value.Unavailable;
  }
}

std::string TOptionList::ChoosePreferring(const std::string& value) {
  const int preferred = IndexOf(value);
  if (preferred != kNone && !FItems[preferred].Unavailable) {
    FIndex = preferred;
  } else {
    const auto available = std::ranges::find(FItems, false, &foundation::TV::Unavailable);
    FIndex = available == FItems.end() ? kNone : static_cast<int>(available - FItems.begin());
  }
  return ChosenText();
}

}  // namespace editor
