#include "album/shapes/ishared_utility.h"

#include <typeinfo>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/effects/effects_manager.h"
#include "album/effects/shadow.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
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
  if (auto* frame = dynamic_cast<TBitmapShape*>(pasted)) {
    TSwitchScope bypass([frame](bool v) { frame->SetBypassUndo(v); }, frame->BypassUndo(), true);
    frame->Assign(shape);
  } else if (auto* memo = dynamic_cast<TMemoShape*>(pasted)) {
    TSwitchScope bypass([memo](bool v) { memo->SetBypassUndos(v); }, memo->BypassUndos(), true);
    memo->Assign(shape);
  }
  return pasted;
}

platform::TFloatPoint TISharedUtility::MousePosInParent(const engine::TdtpShape& shape) {
  auto* document = dynamic_cast<TDocument*>(shape.Document());
  if (!document) throw EAlbumError("Assertion failure");
  const platform::TPoint mouse = document->MousePos();
  const platform::TFloatPoint local = shape.DocumentToLocal(
      document->ClientToDoc({static_cast<float>(mouse.X), static_cast<float>(mouse.Y)}));
  return shape.LocalToParent(local);
}

void TISharedUtility::ApplyFixedParams(engine::TdtpShape& shape, bool fixed) {
  shape.SetAllowResize(!fixed);
  shape.SetAllowMove(!fixed);
  shape.SetAllowRotate(!fixed);
}

bool TISharedUtility::AddShadowCopy(engine::TdtpEffectShape& source,
                                    engine::TdtpEffectShape& twin) {
  TShadow* shadow = nullptr;
  for (int i = 0; i < source.GetEffectCount() && !shadow; ++i)
    if (typeid(*source.GetEffects(i)) == typeid(TShadow))
      shadow = static_cast<TShadow*>(source.GetEffects(i));
  if (!shadow) return false;
  auto copy = std::make_unique<TShadow>();
  copy->SetData(*shadow->GetData());
  copy->SetEnabled(true);
  TEffectsManager::AddEffectToShape(twin, std::move(copy));
  return true;
}

}  // namespace album
