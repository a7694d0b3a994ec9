/*
 * Hands the page, cover, shape and effect classes to the engine's class registry in a single
 * start-up function. Each shape class is passed as a template argument, so adding one takes its
 * header and a line in InitAlbum; effect classes go through a registration function of their own.
 */
#include "album/album_init.h"

#include "album/calendar/calendar_shape.h"
#include "album/document/double_tapa.h"
#include "album/document/tapa_simple.h"
#include "album/effects/album_effects_init.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/engine_init.h"
#include "engine/shapes/shape_class_registry.h"

namespace album {

void InitAlbum() {
  // Has to come first, so that the engine's own set-up is done before album classes are added to
  // its registry.
  engine::InitEngine();
  engine::RegisterShapeClass<TPage>();
  engine::RegisterShapeClass<TDoublePage>();
  engine::RegisterShapeClass<TDoubleTapa>();
  engine::RegisterShapeClass<TTapaSimple>();
  engine::RegisterShapeClass<TBitmapShape>();
  engine::RegisterShapeClass<TBackGround>();
  engine::RegisterShapeClass<TTextShape>();
  engine::RegisterShapeClass<TMemoShape>();
  engine::RegisterShapeClass<TBubbleShape>();
  engine::RegisterShapeClass<TMemoNumPagShape>();
  engine::RegisterShapeClass<TClipartShape>();
  engine::RegisterShapeClass<TFormaShape>();
  engine::RegisterShapeClass<TCalendarShape>();
  engine::RegisterShapeClass<TBarcodeShape>();
  RegisterAlbumEffectClasses();
}

}  // namespace album
