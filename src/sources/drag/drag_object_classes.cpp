/*
 * Maps the name of a drag-object class to the viewer class built from it. The lookup is exact,
 * upper and lower case included, so a misspelt name ends up with the empty class like an unknown
 * one.
 */
#include "sources/drag/drag_object_classes.h"

#include <map>

#include "sources/drag/do_bitmap_shape.h"
#include "sources/drag/do_clipart_shape.h"
#include "sources/drag/do_fondo.h"
#include "sources/drag/do_formas_shape.h"
#include "sources/drag/do_fx_frame.h"
#include "sources/drag/do_fx_mascara.h"
#include "sources/drag/do_page_template.h"

namespace sources {

TViewerClass DragObjectClassByName(const std::string& name) {
  // Built at the first call and kept for later ones. A new drag-object class needs its own entry
  // here to be found by name.
  static const std::map<std::string, TViewerClass> kClasses = {
      {"TDOBitmapShape", ViewerClassOf<TDOBitmapShape>()},
      {"TDOClipartShape", ViewerClassOf<TDOClipartShape>()},
      {"TDOFormasShape", ViewerClassOf<TDOFormasShape>()},
      {"TDOFondo", ViewerClassOf<TDOFondo>()},
      {"TDOFXFrame", ViewerClassOf<TDOFXFrame>()},
      {"TDOFXMascara", ViewerClassOf<TDOFXMascara>()},
      {"TDOPageTemplate", ViewerClassOf<TDOPageTemplate>()},
  };
  const auto found = kClasses.find(name);
  return found == kClasses.end() ? TViewerClass() : found->second;
}

}  // namespace sources
