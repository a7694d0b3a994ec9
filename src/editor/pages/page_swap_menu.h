#pragma once

namespace editor {

class TListViewPages;

// The page list's pop-up menu: "Intercambiar posición con anterior" and "Intercambiar posición
// con siguiente" move the focused page one place, shown only where the page list allows that
// move in an album that starts with a cover.
class TPageSwapMenu {
 public:
  static constexpr const char* kMoveUp = "Intercambiar posici\xC3\xB3n con anterior";
  static constexpr const char* kMoveDown = "Intercambiar posici\xC3\xB3n con siguiente";

  explicit TPageSwapMenu(TListViewPages& pages) : FPages(pages) {}

  // Decides which items show when the menu pops up.
  void Popup();
  bool MSubPosVisible() const { return FUpVisible; }
  bool MBajPosVisible() const { return FDownVisible; }
  void MSubPosClick() { Swap(-1); }
  void MBajPosClick() { Swap(+1); }

 private:
  bool Allowed(int offset) const;
  void Swap(int offset);

  TListViewPages& FPages;
  bool FUpVisible = false;
  bool FDownVisible = false;
};

}  // namespace editor
