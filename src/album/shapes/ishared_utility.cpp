#include "album/shapes/ishared_utility.h"

#include "album/document/album_error.h"
#include "album/document/switch_scope.h"
#include "album/effects/effect.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/shape_clipboard.h"

namespace album {

IShared& TISharedUtility::GetShared(engine::TdtpShape& object) {
  if (IShared* shared = SharedOf(&object)) return *shared;
  throw EAlbumError(
      std::string("Error en getIshadow=>ha fallado 'objt.getInterface(IShadow,shadow)'. \\nEsto "
                  "puede pasar si el objeto pasado no implementa la interficie Ishadow (") +
      object.ClassName() + ")");
}

void TISharedUtility::CopyShared(const IShared& source, IShared& target) {
  target.SetShadowEnabled(source.GetShadowEnabled());
  target.SetStretchShape(source.GetStretchShape());
  target.SetFixedContent(source.GetFixedContent());
  target.SetFixedParams(source.GetFixedParams());
  target.SetAlwaysPrint(source.GetAlwaysPrint());
  target.SetFileName(source.GetFileName());
}

foundation::ICCPItem* TISharedUtility::CloneForDocument(foundation::ICCPDocument& document,
                                                        engine::TdtpShape& shape) {
  foundation::ICCPItem* pasted = PasteShapeClone(shape, document);
  auto* frame = dynamic_cast<TBitmapShape*>(pasted);
  if (!frame) return pasted;
  TSwitchScope bypass([frame](bool v) { frame->SetBypassUndo(v); }, frame->BypassUndo(), true);
  frame->Assign(shape);
  return pasted;
}

void TISharedUtility::ApplyFixedParams(engine::TdtpShape& shape, bool fixed) {
  shape.SetAllowResize(!fixed);
  shape.SetAllowMove(!fixed);
  shape.SetAllowRotate(!fixed);
}

void TISharedUtility::MoveEffectsToFolder(engine::TdtpEffectShape& shape,
                                          const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder))
    throw EAlbumError("No existe el directorio \"" + folder.string() + "\"");
  for (int i = 0; i < shape.GetEffectCount(); ++i)
    if (auto* effect = dynamic_cast<TEffect*>(shape.GetEffects(i))) effect->ChangeFolder(folder);
}

}  // namespace album
