#include "album/shapes/ishared_utility.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/effects/effect.h"
#include "album/effects/effects_manager.h"
#include "album/effects/shadow.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/shape_clipboard.h"
#include "engine/raster/bmp_codec.h"
#include "platform/memory_stream.h"
#include "platform/resamplers.h"
#include "platform/safe_file.h"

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

TShadow& TISharedUtility::AddShadow(engine::TdtpEffectShape& shape) {
  const int index = TEffectsManager::AddEffectToShape(shape, std::make_unique<TShadow>());
  return static_cast<TShadow&>(*shape.GetEffects(index));
}

void TISharedUtility::RemoveShadow(engine::TdtpEffectShape& shape) {
  TEffectsManager::RemoveEffect<TShadow>(&shape);
}

TShadow* TISharedUtility::GetShadow(const engine::TdtpEffectShape& shape) {
  return dynamic_cast<TShadow*>(TEffectsManager::FindEffect<TShadow>(&shape));
}

void TISharedUtility::ExportBitmap(engine::TdtpShape& shape, const std::string& fileName) {
  platform::TBitmap32 bitmap(shape.GetDeviceWidth(), shape.GetDeviceHeight());
  const platform::TLinearResampler resampler;
  engine::TdtpPaintInfo info;
  info.Mode = engine::dtPrinter;
  info.BackgroundColor = 0;
  info.Scale = 2.0f;
  info.Resampler = &resampler;
  // The rendering of the shape's own box carries its flips already.
  shape.PaintTo(bitmap, {0, 0, shape.DocWidth(), shape.DocHeight()}, true, info);
  // Names from the program keep the Windows separator.
  std::string portable = fileName;
  std::replace(portable.begin(), portable.end(), '\\', '/');
  const std::filesystem::path name(portable);
  platform::TMemoryStream stream;
  engine::SaveBmpToStream(stream, bitmap);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  platform::SafeSaveFile(name.parent_path() / (name.stem().string() + ".bmp"),
                         {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

platform::TFloatPoint TISharedUtility::MousePosInParent(const engine::TdtpShape& shape) {
  auto* document = dynamic_cast<TDocument*>(shape.Document());
  if (!document) throw EAlbumError("Assertion failure");
  const platform::TPoint mouse = document->GetCursorPosition();
  const platform::TFloatPoint local = shape.DocumentToLocal(
      document->ClientToDoc({static_cast<float>(mouse.X), static_cast<float>(mouse.Y)}));
  return shape.LocalToParent(local);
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

bool TISharedUtility::AddShadowCopy(engine::TdtpEffectShape& source,
                                    engine::TdtpEffectShape& twin) {
  // Any shape kind: the effects manager's lookup knows only some.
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
