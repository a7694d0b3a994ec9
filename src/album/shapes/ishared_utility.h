#pragma once

#include <filesystem>
#include <stdexcept>

#include "album/shapes/shared.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "foundation/util/ccp_item.h"

namespace album {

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
  // A locked shape may not be moved, resized or rotated.
  static void ApplyFixedParams(engine::TdtpShape& shape, bool fixed);
  // Tells every album effect of the shape that its files moved into folder; raises EAlbumError
  // "No existe el directorio "<folder>"" for a missing folder, before anything changes.
  static void MoveEffectsToFolder(engine::TdtpEffectShape& shape,
                                  const std::filesystem::path& folder);
};

}  // namespace album
