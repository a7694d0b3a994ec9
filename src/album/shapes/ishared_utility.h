#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "album/shapes/shared.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "foundation/util/ccp_item.h"
#include "platform/geometry.h"

namespace album {

class TShadow;

// What the content shapes have in common behind IShared; class routines only.
class TISharedUtility {
 public:
  TISharedUtility() = delete;

  // The object's IShared; raises EAlbumError naming its class when it has none.
  static IShared& GetShared(engine::TdtpShape& object);
  static bool GetFixedContent(engine::TdtpShape& object) {
    return GetShared(object).GetFixedContent();
  }
  static bool GetFixedParams(engine::TdtpShape& object) {
    return GetShared(object).GetFixedParams();
  }
  // Shadow, stretch, fixed content, fixed params, always print and, last, the file name, each
  // through the target's setter.
  static void CopyShared(const IShared& source, IShared& target);
  // A clone of shape on the target document's current page, assigned from shape with its journal
  // bypassed; nullptr when the document has no current page.
  static foundation::ICCPItem* CloneForDocument(foundation::ICCPDocument& document,
                                                engine::TdtpShape& shape);
  // A new drop shadow with its defaults, added to the shape in paint order.
  static TShadow& AddShadow(engine::TdtpEffectShape& shape);
  // Deletes the shape's drop shadow (journaled on a photo frame); nothing without one.
  static void RemoveShadow(engine::TdtpEffectShape& shape);
  // The shape's effect of exactly the class TShadow; nullptr without one.
  static TShadow* GetShadow(const engine::TdtpEffectShape& shape);
  // The shape as it prints, at 2 dots per millimetre and its screen size, saved as a Windows
  // bitmap "<folder of fileName>/<its name without extension>.bmp" through a safe write.
  static void ExportBitmap(engine::TdtpShape& shape, const std::string& fileName);
  // A twin's shadow: when source has a TShadow, an enabled copy of it on twin, whose shadow
  // switch is set.
  template <class Twin>
  static void CopyShadow(engine::TdtpEffectShape& source, Twin& twin) {
    if (AddShadowCopy(source, twin)) twin.SetShadowEnabled(true);
  }
  // The pointer's last position in the shape's parent, where a new shape goes; raises
  // EAlbumError "Assertion failure" outside an album document.
  static platform::TFloatPoint MousePosInParent(const engine::TdtpShape& shape);
  // A locked shape may not be moved, resized or rotated.
  static void ApplyFixedParams(engine::TdtpShape& shape, bool fixed);
  // Tells every album effect of the shape that its files moved into folder; raises EAlbumError
  // "No existe el directorio "<folder>"" for a missing folder, before anything changes.
  static void MoveEffectsToFolder(engine::TdtpEffectShape& shape,
                                  const std::filesystem::path& folder);

 private:
  static bool AddShadowCopy(engine::TdtpEffectShape& source, engine::TdtpEffectShape& twin);
};

}  // namespace album
