/*
 * Works out from the facts of one shape which tabs, panels and buttons the frame offers, keeping
 * no state between calls. DecideLayout starts with everything off and runs one block chosen by
 * kind. For an album without a cover, WithoutCoverBlock then overwrites some of those answers.
 * CommonTail must come last, because it reads the final tabs to settle the active tab and the
 * pager.
 */
#include "editor/properties/property_layout.h"

namespace editor {
namespace {

using T = TPropertyTab;

bool IsTextKind(TShapeKind kind) { return kind == TShapeKind::Memo || kind == TShapeKind::Text; }

// Memo or single-line text on a cover of an album that has one.
bool TextOnCover(const TLoadFacts& f) { return IsTextKind(f.Kind) && f.CoverAlbum && f.OnCover; }

// The first matching case decides. Under an old template, an album with a cover offers the tab
// even for an empty frame, and withholds it from the cover's background; without a cover, only
// filled shapes have it. Under a newer template, FixedFrames decides for an empty shape and
// FixedContent for a filled one.
bool BitmapTrash(const TLoadFacts& f, bool background) {
  if (f.Kind == TShapeKind::Clipart) return true;
  if (f.Virtual) return false;
  if (f.OldTemplate) return f.CoverAlbum ? !(background && f.OnCover) : !f.Empty;
  if (f.Empty) return !f.FixedFrames;
  return !f.FixedContent;
}

void BitmapBlock(const TLoadFacts& f, TPropertyLayout& l) {
  const bool photo = f.Kind == TShapeKind::PhotoFrame;
  const bool clipart = f.Kind == TShapeKind::Clipart;
  const bool background = f.Kind == TShapeKind::Background;
  const bool backgroundOnCover = f.CoverAlbum && background && f.OnCover;

  l.FitToPhotoEnabled = photo && !f.Empty && !f.FixedParams;
  const bool decorations = photo && !f.Empty && f.CoverAlbum && !f.Virtual;
  l.SetTab(T::Bordes, decorations);
  l.SetTab(T::Sombra, decorations);
  // Each negated group takes the tab away from one case. A filled background on an inner page of a
  // cover album loses it when its file name is empty; in an album without a cover, FixedContent
  // takes it from everything but clipart.
  l.SetTab(T::Encuadre, (!f.Empty || clipart) && !f.Virtual && !backgroundOnCover &&
                            !(f.CoverAlbum && background && !f.Empty && f.FileNameEmpty) &&
                            !(!f.CoverAlbum && f.FixedContent && !clipart));
  // Clipart can have the Encuadre tab with these controls disabled; mirroring stays enabled for it
  // below.
  l.FramingEnabled = !clipart && ((photo && !f.Empty) || (background && !f.Empty && !f.Resource));
  l.SetTab(T::Posicion, f.OldTemplate ? !background && !(f.CoverAlbum && f.OnCover)
                                      : !f.FixedFrames && !background && !f.Virtual);
  l.SetTab(T::Ajustes, (!f.Empty || clipart) && !f.Virtual && !backgroundOnCover);
  l.ImageAdjustVisible = !clipart && !f.Empty;
  l.BlurVisible = !f.Empty;
  l.RedEyeVisible =
      !f.Empty && !clipart && (!background || (!f.Resource && !f.FileNameEmpty && !f.OnCover));
  l.MirrorEnabled = clipart || (!f.Empty && !(background && f.OnCover));
  l.SetTab(T::Fondos, background && !f.Empty && f.CoverAlbum && !f.OnCover);
  l.SetTab(T::Eliminar, BitmapTrash(f, background));
}

void FormaBlock(TPropertyLayout& l) {
  l.SetTab(T::Ajustes, true);
  l.SetTab(T::Posicion, true);
  l.SetTab(T::Eliminar, true);
  l.FormaColorsVisible = true;
}

void TextBlock(const TLoadFacts& f, TPropertyLayout& l) {
  l.MemoPanel = f.Kind == TShapeKind::Memo;
  l.TextPanel = f.Kind == TShapeKind::Text;
  l.BubblePanel = f.Kind == TShapeKind::Bubble;
  l.SetTab(T::Ajustes, true);
  l.SetTab(T::Eliminar, true);
  // Cover text that may not move loses the tab. Other locked text keeps it here, and CommonTail
  // disables its editors.
  l.SetTab(T::Posicion, !TextOnCover(f) || f.AllowMove);
  if (l.ActiveTab == T::Eliminar) l.ActiveTab = T::Ajustes;
}

void CalendarBlock(const TLoadFacts& f, TPropertyLayout& l) {
  l.SetTab(T::Ajustes, true);
  l.SetTab(T::Posicion, f.AllowMove);
  l.CalendarPanel = true;
}

// Answers for the button's enabled state, apart from the tab's visibility: for a filled picture
// under a newer template the button follows Resource, while BitmapTrash follows FixedContent.
bool TrashWithoutCover(const TLoadFacts& f) {
  switch (f.Kind) {
    case TShapeKind::Clipart:
      return true;
    case TShapeKind::Calendar:
      return false;
    case TShapeKind::Forma:
    case TShapeKind::Memo:
    case TShapeKind::Text:
    case TShapeKind::Bubble:
      return true;
    default:
      break;
  }
  if (f.Virtual) return false;
  if (f.OldTemplate) return !f.Empty && f.Kind != TShapeKind::Background;
  if (f.Empty) return !f.FixedFrames;
  return !f.Resource;
}

void WithoutCoverBlock(const TLoadFacts& f, TPropertyLayout& l) {
  const bool background = f.Kind == TShapeKind::Background;
  // Replaces the answer of the kind's own block, so text and calendars follow the template here as
  // well, whatever AllowMove says.
  l.SetTab(T::Posicion, !f.OldTemplate && !f.FixedFrames && !background);
  l.SetTab(T::Bordes, false);
  l.SetTab(T::Sombra, false);
  l.SetTab(T::Fondos, false);
  l.TrashEnabled = TrashWithoutCover(f);
  if (background && f.FixedContent) {
    l.SetTab(T::Ajustes, false);
    l.SetTab(T::Posicion, false);
  }
}

void CommonTail(const TLoadFacts& f, TPropertyLayout& l) {
  const bool locked = !f.AllowMove;
  l.LeftTopEnabled = !locked;
  l.SizeEnabled = !locked && f.Kind != TShapeKind::Text;
  l.AngleEnabled = !locked && !TextOnCover(f);
  // A hidden active tab gives way to the first visible one in enum order: a clipart that is not
  // virtual, loaded while Bordes was active, opens on Encuadre. If no tab is visible, the active
  // one stays as it was.
  if (!l.Tab(l.ActiveTab)) {
    for (int i = 0; i < kPropertyTabCount; ++i)
      if (l.Tabs[i]) {
        l.ActiveTab = static_cast<TPropertyTab>(i);
        break;
      }
  }
  l.PagerVisible = false;
  for (bool visible : l.Tabs) l.PagerVisible = l.PagerVisible || visible;
}

}  // namespace

bool IsBitmapKind(TShapeKind kind) {
  return kind == TShapeKind::PhotoFrame || kind == TShapeKind::Clipart ||
         kind == TShapeKind::Background || kind == TShapeKind::Barcode;
}

TPropertyLayout DecideLayout(const TLoadFacts& facts) {
  TPropertyLayout l;
  l.ActiveTab = facts.ActiveTab;
  if (IsBitmapKind(facts.Kind))
    BitmapBlock(facts, l);
  else if (facts.Kind == TShapeKind::Forma)
    FormaBlock(l);
  else if (facts.Kind == TShapeKind::Calendar)
    CalendarBlock(facts, l);
  else
    TextBlock(facts, l);
  // TrashEnabled is set only on this path; with a cover album it stays unset and the button keeps
  // its state.
  if (!facts.CoverAlbum) WithoutCoverBlock(facts, l);
  CommonTail(facts, l);
  return l;
}

TPropertyLayout EmptyLayout(TPropertyTab activeTab) {
  TPropertyLayout l;
  l.ActiveTab = activeTab;
  return l;
}

}  // namespace editor
