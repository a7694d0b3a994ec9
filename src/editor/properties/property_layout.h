#pragma once

#include <array>
#include <optional>

namespace editor {

// The classes the property frame edits, disjoint: descendants count as their editor's kind.
enum class TShapeKind {
  PhotoFrame,
  Clipart,
  Background,
  Barcode,
  Forma,
  Memo,
  Text,
  Bubble,
  Calendar
};

// The tabs of the property frame, in tab order.
enum class TPropertyTab { Encuadre, Posicion, Ajustes, Bordes, Sombra, Fondos, Eliminar };
inline constexpr int kPropertyTabCount = 7;

// What the layout of the frame depends on, read once per load from the shape, its page and the
// album.
struct TLoadFacts {
  TShapeKind Kind = TShapeKind::PhotoFrame;
  bool CoverAlbum = false;   // the album's first page is a cover
  bool OnCover = false;      // the shape's own page is a cover
  bool OldTemplate = false;  // template version below 3
  bool FixedFrames = false;
  bool Empty = false;
  bool Virtual = false;
  bool Resource = false;
  bool FixedContent = false;
  bool FixedParams = false;
  bool FileNameEmpty = false;
  bool AllowMove = true;
  TPropertyTab ActiveTab = TPropertyTab::Encuadre;
};

// Which tabs, panels and buttons the user gets for one shape.
struct TPropertyLayout {
  std::array<bool, kPropertyTabCount> Tabs{};
  bool PagerVisible = false;
  TPropertyTab ActiveTab = TPropertyTab::Encuadre;

  bool FitToPhotoEnabled = false;
  bool FramingEnabled = false;  // rotate, zoom, reset and the four framing arrows
  bool MirrorEnabled = false;
  bool ImageAdjustVisible = false;
  bool FormaColorsVisible = false;
  bool BlurVisible = false;
  bool RedEyeVisible = false;  // also the automatic enhancement
  bool MemoPanel = false, TextPanel = false, BubblePanel = false, CalendarPanel = false;
  // Unset: the delete button keeps its enabled state.
  std::optional<bool> TrashEnabled;

  bool LeftTopEnabled = false, SizeEnabled = false, AngleEnabled = false;

  bool Tab(TPropertyTab tab) const { return Tabs[static_cast<int>(tab)]; }
  void SetTab(TPropertyTab tab, bool visible) { Tabs[static_cast<int>(tab)] = visible; }
};

bool IsBitmapKind(TShapeKind kind);

// The layout for a loaded shape.
TPropertyLayout DecideLayout(const TLoadFacts& facts);

// Nothing to edit: every tab and the pager hidden.
TPropertyLayout EmptyLayout(TPropertyTab activeTab);

}  // namespace editor
