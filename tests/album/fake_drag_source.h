#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "album/interaction/drag_source.h"

namespace albumtest {

// A browser item that answers its kind bit as the browsers do; its drop runs OnDrop.
class TFakeItem : public album::IDragItem {
 public:
  TFakeItem(TKind kind, int bit) : FKind(kind), FBit(bit) {}
  TKind Kind() const override { return FKind; }
  bool AcceptsKinds(uint16_t kinds, const album::TPage&) const override {
    return (kinds >> FBit) & 1u;
  }
  void SetDocument(album::TDocument* document) override { Document = document; }
  void Drop(int x, int y) override {
    if (OnDrop) OnDrop(x, y);
  }

  album::TDocument* Document = nullptr;
  std::function<void(int x, int y)> OnDrop;

 private:
  TKind FKind;
  int FBit;
};

// A drag object of the program: a list of one item, or a colour, text or image list.
class TFakeSource : public album::IDragSource {
 public:
  explicit TFakeSource(TKind kind, std::vector<std::string> files = {})
      : FKind(kind), FFiles(std::move(files)) {}
  TFakeSource(album::IDragItem::TKind item, int bit) : Item(item, bit), FKind(TKind::List) {
    FItems.push_back(&Item);
  }
  TKind Kind() const override { return FKind; }
  const std::vector<album::IDragItem*>& Items() const override { return FItems; }
  std::vector<std::string> Files() const override { return FFiles; }

  TFakeItem Item{album::IDragItem::TKind::Photo, album::dkPhoto};

 private:
  TKind FKind;
  std::vector<album::IDragItem*> FItems;
  std::vector<std::string> FFiles;
};

}  // namespace albumtest
