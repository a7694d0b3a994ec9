/*
 * Sorts a shape into one of the kinds the property frame edits by run-time type tests, and finds
 * the page above a shape by walking up its parents. Neither function changes the shape. An empty
 * optional or nullptr means that nothing matched.
 */
#include "editor/properties/shape_kind.h"

#include "album/calendar/calendar_shape.h"
#include "album/document/page.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"

namespace editor {

std::string NotEditableText() {
  return "\"value\" ha d\u00B4heretar de \"TBitmapShape o TFormaShape o TMemoShape o TTextShape o "
         "TCalendarShape o TBubbleShape";
}

std::optional<TShapeKind> EditorKindOf(const engine::TdtpShape& shape) {
  const engine::TdtpShape* s = &shape;
  // Background and clipart are tested before the bitmap shape because they descend from it:
  // further down they would pass its cast, fail the exact typeid comparison and come out as
  // Barcode.
  if (dynamic_cast<const album::TBackGround*>(s)) return TShapeKind::Background;
  if (dynamic_cast<const album::TClipartShape*>(s)) return TShapeKind::Clipart;
  if (dynamic_cast<const album::TBitmapShape*>(s))
    return typeid(*s) == typeid(album::TBitmapShape) ? TShapeKind::PhotoFrame : TShapeKind::Barcode;
  if (dynamic_cast<const album::TFormaShape*>(s)) return TShapeKind::Forma;
  if (dynamic_cast<const album::TMemoShape*>(s)) return TShapeKind::Memo;
  if (dynamic_cast<const album::TTextShape*>(s)) return TShapeKind::Text;
  if (dynamic_cast<const album::TBubbleShape*>(s)) return TShapeKind::Bubble;
  if (dynamic_cast<const album::TCalendarShape*>(s)) return TShapeKind::Calendar;
  return std::nullopt;
}

album::TPage* PageOfShape(const engine::TdtpShape& shape) {
  // The walk starts at the parent, so a shape inside nested containers still finds its nearest
  // page.
  for (engine::TdtpShape* p = shape.Parent(); p; p = p->Parent())
    if (auto* page = dynamic_cast<album::TPage*>(p)) return page;
  return nullptr;
}

}  // namespace editor
