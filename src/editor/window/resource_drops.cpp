/*
 * Puts dropped text and picture boxes on the current page and turns a dropped colour into a page
 * background. The boxes share one order of steps inside an undo group: add the shape at the point,
 * let the facade place it, then select it. A colour takes two calls: ColourZone settles the zone,
 * asking only if it must, and ApplyColour adjusts that zone to the page and sets the background.
 * All of this needs the document to have a current page.
 */
#include "editor/window/resource_drops.h"

#include <memory>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/gradient_effect.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/facade/application_facade_he.h"
#include "editor/properties/undo_group_scope.h"
#include "foundation/lang/translator.h"
#include "foundation/settings/data_module.h"
#include "platform/color32.h"

namespace editor {
namespace {

constexpr int kMemoKind = 0;
constexpr int kLineKind = 1;
// A gradient background carries no plain colour.
constexpr platform::TColor32 kNoColour = 0xFFFFFFFFu;

// Adds the shape to the current page with its top left corner at the point.
template <class T>
T& AddAt(album::TDocument& document, std::unique_ptr<T> shape, platform::TFloatPoint at) {
  // Taken before the move empties the pointer; the page owns the shape from AddShape on, and the
  // caller goes on working through this reference.
  T& added = *shape;
  document.GetCurrentPage()->AddShape(std::move(shape));
  added.SetDocLeft(at.X);
  added.SetDocTop(at.Y);
  return added;
}

// Setting the text again lays the box out for the size it was given.
template <class T>
void LayOutText(T& shape) {
  // A copy, since the shape's own text is emptied before it is set again.
  const std::string text = shape.Text();
  shape.SetText("");
  shape.SetText(text);
}

// By its index: the page numbers are kept in front of a new shape.
void Select(album::TDocument& document, const engine::TdtpShape& shape) {
  document.SelectShape(document.GetCurrentPage()->IndexOfShape(&shape), true);
}

std::unique_ptr<album::TGradientEffect> GradientOf(const TBackgroundFill& fill) {
  auto effect = std::make_unique<album::TGradientEffect>();
  album::TGradientData& data = effect->Data();
  data.SetpaletteMethod(fill.TwoColors ? engine::pmTwoColors : engine::pmPreset);
  // Both colours are made fully opaque, whatever alpha the fill carries.
  data.SetColor1(platform::SetAlpha(fill.Color1, 0xFF));
  data.SetColor2(platform::SetAlpha(fill.Color2, 0xFF));
  data.SetDirection(fill.Direction);
  data.SetFillMethod(fill.FillMethod);
  data.SetPreset(fill.Preset);
  return effect;
}

}  // namespace

std::string TResourceDrops::Text(const char* key) const {
  foundation::TTranslator texts("TFormDocHE2", {{"IDS_147", "Añadir texto"},
                                                {"IDS_150", "Añadir imagen"},
                                                {"IDS_151", "Cambiar color de fondo"}});
  // The language is read at each call, so the undo captions follow a change of language from the
  // next drop on.
  texts.SetActiveLanguage(foundation::TDataModule1::GetInstance().LangIndex);
  return texts.GetText(key);
}

TDropFocus TResourceDrops::DropTextBox(album::TDocument& document, int textKind,
                                       platform::TFloatPoint at) {
  TUndoGroupScope group(&document, Text("IDS_147"));
  const TDropFocus focus = AddTextBox(document, textKind, at);
  // The box lies where it was dropped: no click places it.
  document.EndPlacing();
  return focus;
}

TDropFocus TResourceDrops::AddTextBox(album::TDocument& document, int textKind,
                                      platform::TFloatPoint at) {
  if (textKind == kMemoKind) {
    auto memo = document.NewMemoShape();
    memo->SetOldStyle(false);
    album::TMemoShape& shape = AddAt(document, std::move(memo), at);
    FFacade.PlaceDroppedText(document, shape);
    Select(document, shape);
    // Comes after PlaceDroppedText, so the text is laid out in the box as the facade left it.
    LayOutText(shape);
    return TDropFocus::MemoText;
  }
  if (textKind == kLineKind) {
    album::TTextShape& shape = AddAt(document, document.NewTextShape(), at);
    FFacade.PlaceDroppedText(document, shape);
    Select(document, shape);
    LayOutText(shape);
    shape.SetTextMode(album::TTextShape::tmStraight);
    return TDropFocus::TextContent;
  }
  // Every text kind other than 0 and 1 ends here as a bubble, and it skips the layout pass that
  // the other two get.
  album::TBubbleShape& shape = AddAt(document, document.NewBubbleShape(), at);
  FFacade.PlaceDroppedText(document, shape);
  Select(document, shape);
  return TDropFocus::BubbleText;
}

void TResourceDrops::DropPictureBox(album::TDocument& document, platform::TFloatPoint at) {
  TUndoGroupScope group(&document, Text("IDS_150"));
  album::TBitmapShape& frame = AddAt(document, document.NewPhotoFrame(false), at);
  FFacade.PlaceDroppedImage(document, frame);
  Select(document, frame);
}

int TResourceDrops::ColourZone(album::TDocument& document, const platform::TBitmap32& swatch,
                               const TColourZoneQuestion& ask) {
  album::TPage& page = *document.GetCurrentPage();
  // The cases go in order: a page with fewer than two halves takes zone 0, a locked first half
  // sends the colour to zone 1, and a locked second half to zone 0. Only then is the question put,
  // so ask must hold a callable: an empty std::function throws.
  if (page.GetLogicPagesCnt() < 2) return 0;
  if (!page.GetLogicPage(0).Editable()) return 1;
  if (!page.GetLogicPage(1).Editable()) return 0;
  // The cover flag describes the document's first page, not the current one, and is false when
  // there is no first page.
  const album::TPage* first = document.GetPage(0);
  return ask(page, swatch, first && first->IsCover());
}

void TResourceDrops::ApplyColour(album::TDocument& document, int zone,
                                 const TBackgroundFill& fill) {
  // A cancelled question ends here, before the undo group opens, so it leaves no undo step behind.
  if (zone < 0) return;
  album::TPage& page = *document.GetCurrentPage();
  // The page overrules the zone passed in: zone 1 becomes 0 on a page with fewer than two halves
  // and 2 on a two-part cover, but stays 1 on an inner spread.
  if (page.GetLogicPagesCnt() < 2)
    zone = 0;
  else if (page.IsCover())
    zone = 2;
  TUndoGroupScope group(&document, Text("IDS_151"));
  if (fill.Plain)
    page.SetBackgroundEffect(zone, platform::Color32FromColor(fill.Color), nullptr);
  else
    page.SetBackgroundEffect(zone, kNoColour, GradientOf(fill));
}

}  // namespace editor
