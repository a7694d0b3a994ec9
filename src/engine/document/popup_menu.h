#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A context menu as the model sees it: captions with their shortcut texts and one click handler;
// the window layer shows it as a native menu and reports the item chosen.
class TPopupMenu {
 public:
  struct TItem {
    std::string Caption;
    // "Ctrl+X"; empty for none.
    std::string ShortCut;
  };

  void Add(std::string caption, std::string shortCut) {
    FItems.push_back({std::move(caption), std::move(shortCut)});
  }
  const std::vector<TItem>& Items() const { return FItems; }
  // The window layer calls this with the chosen item.
  void Click(const TItem& item) const {
    if (OnClick) OnClick(item);
  }

  std::function<void(const TItem& item)> OnClick;

 private:
  std::vector<TItem> FItems;
};

}  // namespace engine
