/*
 * Copies one page background onto a chosen set of pages. Apply gets the indices from Pages, and
 * CopyTo writes either the picture or the colour with a gradient into each page, which is then
 * marked modified and gets a new thumbnail. The busy state and the update pause span the whole
 * loop.
 */
#include "editor/properties/background_copy.h"

#include <algorithm>
#include <memory>
#include <string>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/gradient_effect.h"
#include "album/shapes/background.h"
#include "editor/properties/page_update_pause.h"
#include "engine/document/control_input.h"

namespace editor {
namespace {

// SetBackgroundEffect takes the effect over, so each page needs a copy of its own; null when the
// background has no gradient.
std::unique_ptr<album::TGradientEffect> GradientCopy(const album::TBackGround& background) {
  album::TGradientEffect* source = background.FindEffect<album::TGradientEffect>();
  if (!source) return nullptr;
  auto copy = std::make_unique<album::TGradientEffect>();
  const album::TGradientData& from = source->Data();
  album::TGradientData& to = copy->Data();
  to.SetpaletteMethod(from.paletteMethod());
  to.SetColor1(from.Color1());
  to.SetColor2(from.Color2());
  to.SetDirection(from.Direction());
  to.SetFillMethod(from.FillMethod());
  to.SetPreset(from.Preset());
  return copy;
}

void CopyTo(album::TDocument& document, album::TPage& page, const album::TBackGround& background) {
  const int zone = page.EditableBackgroundZone();
  const std::string file = background.GetFileName();
  if (file.empty()) {
    page.SetBackgroundEffect(zone, background.BackColor(), GradientCopy(background));
    return;
  }
  int width = 100, height = 100;
  document.GetPictureSize(file, width, height);
  page.SetBackgroundImage(zone, file, file, background.GetIsResource(),
                          {static_cast<float>(width), static_cast<float>(height)}, zone == 2);
}

}  // namespace

std::vector<int> TBackgroundCopy::Pages(int pageCount, int currentPage, TRange range,
                                        TParity parity) {
  // The current page belongs to both partial ranges: with 6 pages and current page 3, Before gives
  // 1, 2, 3 and After gives 3, 4, 5.
  int first = 1, last = pageCount - 1;
  if (range == TRange::Before) last = currentPage;
  if (range == TRange::After) first = currentPage;
  std::vector<int> pages;
  for (int i = std::max(first, 0); i <= last && i < pageCount; ++i) {
    const bool even = i % 2 == 0;
    // Parity is that of the zero-based index. For Odd the left comparison is false, so it matches
    // the indices where even is false.
    if (parity == TParity::Both || (parity == TParity::Even) == even) pages.push_back(i);
  }
  return pages;
}

void TBackgroundCopy::Apply(album::TDocument& document, const album::TBackGround& background,
                            TRange range, TParity parity) {
  document.BeginBusy(engine::crHourGlass);
  // Ends the busy state on every way out, an exception included. It is declared before the pause,
  // so the pause is destroyed first and EndBusy comes last.
  struct TIdle {
    album::TDocument& Document;
    ~TIdle() { Document.EndBusy(); }
  } idle{document};
  TPageUpdatePause pause(document);
  for (int index : Pages(document.GetPageCount(), document.GetCurrentPageIndex(), range, parity)) {
    album::TPage& page = *document.GetPage(index);
    CopyTo(document, page, background);
    page.SetModified(true);
    page.UpdateThumbnail();
  }
}

}  // namespace editor
