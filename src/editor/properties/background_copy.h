#pragma once

#include <vector>

namespace album {
class TBackGround;
class TDocument;
}  // namespace album

namespace editor {

// The "Fondos" tab: the edited page background copied to a range of pages of one parity. The
// page setters journal their own steps, so the copy opens no undo group.
class TBackgroundCopy {
 public:
  // "A todas las páginas", "A las páginas anteriores", "A las páginas posteriores".
  enum class TRange { All, Before, After };
  // "Pliegues pares e impares", "Pliegues pares", "Pliegues impares".
  enum class TParity { Both, Even, Odd };

  // The page indices taken. The first page (the cover in albums with one) is reached only from
  // itself with "After".
  static std::vector<int> Pages(int pageCount, int currentPage, TRange range, TParity parity);

  // Each page taken gets the background's picture or its colour with a copy of its gradient,
  // in the zone of the page's editable part.
  static void Apply(album::TDocument& document, const album::TBackGround& background, TRange range,
                    TParity parity);
};

}  // namespace editor
