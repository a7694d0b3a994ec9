/*
 * Keeps a list of shape classes by name, each with a function that makes a new shape, so that a
 * stored class name can be turned into an object. InitShapeClasses fills the list through
 * RegisterShapeClass, and FindShapeClass searches it from the front. An unknown name yields the
 * entry for TdtpShape, so a lookup has an entry to return even while the list is empty.
 */
#include "engine/shapes/shape_class_registry.h"

#include <algorithm>
#include <vector>

#include "engine/document/dtp_page.h"
#include "engine/metafile/dtp_exposed_metafile.h"
#include "engine/shapes/dtp_bitmap_shape.h"
#include "engine/shapes/dtp_ellipse_shape.h"
#include "engine/shapes/dtp_freehand_shape.h"
#include "engine/shapes/dtp_group_shape.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "engine/shapes/dtp_round_rect_shape.h"
#include "engine/shapes/dtp_snap_bitmap.h"
#include "engine/shapes/dtp_trapezoid_shape.h"
#include "engine/shapes/dtp_vcl_shape.h"
#include "engine/text/dtp_curved_text.h"
#include "engine/text/dtp_memo_shape.h"
#include "engine/text/dtp_place_holder.h"
#include "engine/text/dtp_polygon_memo.h"
#include "engine/text/dtp_polygon_text.h"
#include "engine/text/dtp_speech_bubble.h"
#include "engine/text/dtp_text_shape.h"
#include "engine/text/dtp_wavy_text.h"

namespace engine {

namespace {

std::vector<TShapeClassHolder>& Registry() {
  // Built on the first call, so registration can also run from another file's static initialisers.
  static std::vector<TShapeClassHolder> registry;
  return registry;
}

const TShapeClassHolder& BaseClass() {
  // Kept outside the list, so the fallback does not depend on InitShapeClasses having run.
  static const TShapeClassHolder base{TdtpShape::kClassName,
                                      [] { return std::make_unique<TdtpShape>(); }};
  return base;
}

}  // namespace

void RegisterShapeClass(TShapeClassHolder holder) {
  std::vector<TShapeClassHolder>& registry = Registry();
  const bool known = std::any_of(registry.begin(), registry.end(),
                                 [&](const auto& h) { return h.ClassName == holder.ClassName; });
  if (!known) registry.push_back(std::move(holder));
}

// The result can refer into the vector, and a later registration may reallocate it, so don't hold
// the reference across one.
const TShapeClassHolder& FindShapeClass(const std::string& className) {
  for (const TShapeClassHolder& holder : Registry())
    if (holder.ClassName == className) return holder;
  return BaseClass();
}

void InitShapeClasses() {
  // Names already present are skipped, so a second call adds nothing and a class registered
  // earlier under one of these names stays in force.
  RegisterShapeClass<TdtpShape>();
  RegisterShapeClass<TdtpPage>();
  RegisterShapeClass<TdtpEffectShape>();
  RegisterShapeClass<TdtpGroupShape>();
  RegisterShapeClass<TdtpBitmapShape>();
  RegisterShapeClass<TdtpSnapBitmap>();
  RegisterShapeClass<TdtpExposedMetafile>();
  RegisterShapeClass<TdtpVclShape>();
  RegisterShapeClass<TdtpFreehandShape>();
  RegisterShapeClass<TdtpPolygonShape>();
  RegisterShapeClass<TdtpEllipseShape>();
  RegisterShapeClass<TdtpRectangleShape>();
  RegisterShapeClass<TdtpTrapezoidShape>();
  RegisterShapeClass<TdtpRoundRectShape>();
  RegisterShapeClass<TdtpTextShape>();
  RegisterShapeClass<TdtpMemoShape>();
  RegisterShapeClass<TdtpPolygonMemo>();
  RegisterShapeClass<TdtpPlaceHolder>();
  RegisterShapeClass<TdtpSpeechBubble>();
  RegisterShapeClass<TdtpPolygonText>();
  RegisterShapeClass<TdtpCurvedText>();
  RegisterShapeClass<TdtpWavyText>();
}

}  // namespace engine
