#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace album {

class TDocument;
class TPage;

// Bit numbers of the drag-object kinds in the document's set of accepted kinds.
enum TDropKindBit : int {
  dkClipart = 1,
  dkPhoto = 2,
  dkBackground = 7,
  dkPageTemplate = 8,
  dkEffect = 9,
  dkForma = 10,
};

// One item of a list drag object of the photo and resource browsers.
class IDragItem {
 public:
  enum class TKind { Photo, Clipart, Forma, Background, FrameEffect, MaskEffect, PageTemplate };

  virtual ~IDragItem() = default;
  virtual TKind Kind() const = 0;
  // Whether the item's own kind bit is in the set, for the page it would land on.
  virtual bool AcceptsKinds(uint16_t kinds, const TPage& page) const = 0;
  virtual void SetDocument(TDocument* document) = 0;
  // Finds or creates the target shape under the client point, loads the item and inserts it.
  virtual void Drop(int x, int y) = 0;
};

// A drag object that started inside the program: a list of browser items, a colour, a text or a
// list of image files. Drops from other programs never become one.
class IDragSource {
 public:
  enum class TKind { List, Color, Text, Image };

  virtual ~IDragSource() = default;
  virtual TKind Kind() const = 0;
  // The items of a list drag object, the first of which decides; empty for the other kinds.
  virtual const std::vector<IDragItem*>& Items() const = 0;
  // The files of an image-list drag object.
  virtual std::vector<std::string> Files() const = 0;
};

}  // namespace album
