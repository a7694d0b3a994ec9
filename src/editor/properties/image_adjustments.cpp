/*
 * Turns the picture panel's control values into changes on the shape the frame model currently
 * edits. Each command asks the frame for that shape again and checks its class, so nothing is
 * remembered between calls and an empty frame ignores them. Corrections, pre-effects and
 * transparency run inside a TUndoGroupScope, while the vector colours are set directly. When a
 * change throws, the frame lets go of its shape, and later steps of the same command must not
 * treat it as still edited.
 */
#include "editor/properties/image_adjustments.h"

#include <exception>
#include <memory>

#include "album/effects/black_white.h"
#include "album/effects/blur_effect.h"
#include "album/effects/effects_manager.h"
#include "album/effects/sepia.h"
#include "album/effects/stretch_histogram_effect.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/forma_shape.h"
#include "editor/properties/property_frame_texts.h"
#include "editor/properties/property_values.h"
#include "editor/properties/shape_kind.h"
#include "editor/properties/undo_group_scope.h"

namespace editor {

album::TBitmapShape* TImageAdjustments::Bitmap() const {
  // The static_cast is valid only because IsBitmapKind has accepted the shape's kind first; a
  // shape without an editor kind, or no shape, gives nullptr.
  engine::TdtpShape* shape = FFrame.GetShape();
  const auto kind = shape ? EditorKindOf(*shape) : std::nullopt;
  return kind && IsBitmapKind(*kind) ? static_cast<album::TBitmapShape*>(shape) : nullptr;
}

album::TFormaShape* TImageAdjustments::Forma() const {
  return dynamic_cast<album::TFormaShape*>(FFrame.GetShape());
}

void TImageAdjustments::ApplyColourAdjustments(int brightness, int saturation, int contrast,
                                               TColorMode mode) {
  engine::TdtpShape* shape = FFrame.GetShape();
  if (!shape) return;
  album::TBitmapShape* bitmap = Bitmap();
  // A shape that is no picture is reported with its class name instead of being skipped, and Fail
  // then empties the frame.
  if (!bitmap) return FFrame.Fail(std::string("ApplyEffects:") + shape->ClassName());
  try {
    TUndoGroupScope group(*bitmap, PropertyFrameText("IDS_93"));
    // The shape takes saturation first and brightness last, the reverse of this method's own
    // parameters, and only saturation is converted from its slider scale.
    bitmap->SetSatContBrill(SaturationOfSlider(saturation), contrast, brightness);
    ApplyColourEffects(*bitmap, mode);
  } catch (const std::exception& e) {
    return FFrame.Fail(std::string("ApplyEffectsException:") + e.what());
  }
  // ApplyColourEffects handles its own exceptions, so control also arrives here after it failed.
  // Fail has then emptied the frame, the comparison is false and the shape is not marked as
  // modified.
  if (FFrame.GetShape() == bitmap) bitmap->SetModified(true);
}

// Black and white and sepia exclude each other: adding one replaces any of its class.
void TImageAdjustments::ApplyColourEffects(album::TBitmapShape& shape, TColorMode mode) {
  // Both effects are set or deleted on every call, so switching from Sepia to BlackWhite needs no
  // knowledge of the earlier mode, and Color ends with neither.
  try {
    album::TEffectsManager manager(&shape);
    if (mode == TColorMode::BlackWhite)
      manager.AddEffectClass<album::TBlackWhite>();
    else
      manager.DeleteEffectClass<album::TBlackWhite>();
    if (mode == TColorMode::Sepia)
      manager.AddEffectClass<album::TSepia>();
    else
      manager.DeleteEffectClass<album::TSepia>();
  } catch (const std::exception& e) {
    FFrame.Fail(std::string("ApplyEffects EffectsManager:") + e.what());
  }
}

void TImageAdjustments::SetAutoEnhance(bool on) {
  album::TBitmapShape* bitmap = Bitmap();
  if (!bitmap) return;
  try {
    TUndoGroupScope group(*bitmap, PropertyFrameText("IDS_95"));
    if (on)
      bitmap->AddPreEffect(std::make_unique<album::TStretchHistogramEffect>());
    else
      bitmap->DeletePreEffect(album::TStretchHistogramEffect::kClassName);
    bitmap->SetModified(true);
  } catch (const std::exception&) {
    // Returning here keeps the refresh below for a change that succeeded.
    return Unload();
  }
  bitmap->Refresh();
}

void TImageAdjustments::SetBlur(int value) {
  if (!FFrame.GetShape()) return;
  album::TBitmapShape* bitmap = Bitmap();
  if (!bitmap) return Unload();
  try {
    // Three cases follow: a nonzero value reuses the existing blur or adds one, zero deletes an
    // existing blur, and zero without a blur opens no undo group.
    album::TPreEffect* blur = bitmap->FindPreEffect(album::TBlurEffect::kClassName);
    if (value != 0) {
      // The new pre-effect is a journal step of its own, before the value's group.
      if (!blur)
        blur = bitmap->GetPreEffect(bitmap->AddPreEffect(std::make_unique<album::TBlurEffect>()));
      TUndoGroupScope group(*bitmap, PropertyFrameText("IDS_96"));
      bitmap->SetBlurValue(*blur, value);
    } else if (blur) {
      TUndoGroupScope group(*bitmap, PropertyFrameText("IDS_96"));
      bitmap->DeletePreEffect(album::TBlurEffect::kClassName);
    }
    bitmap->SetModified(true);
    bitmap->Refresh();
  } catch (const std::exception&) {
    Unload();
  }
}

void TImageAdjustments::SetTransparency(int percent) {
  engine::TdtpShape* shape = FFrame.GetShape();
  if (!shape) return;
  try {
    // Any shape class is accepted here, not only pictures, because the master alpha belongs to the
    // base shape.
    TUndoGroupScope group(*shape, PropertyFrameText("IDS_108"));
    shape->SetMasterAlpha(MasterAlphaOfTransparency(percent));
  } catch (const std::exception& e) {
    FFrame.Fail(std::string("edtranspchangeException:") + e.what());
  }
}

void TImageAdjustments::SetBrushColor(platform::TColor color) {
  if (album::TFormaShape* forma = Forma()) {
    forma->SetBrushColor(color);
    forma->Refresh();
  }
}

void TImageAdjustments::SetPenColor(platform::TColor color) {
  if (album::TFormaShape* forma = Forma()) {
    forma->SetPenColor(color);
    forma->Refresh();
  }
}

void TImageAdjustments::OpenRetouch(bool busy) {
  album::TBitmapShape* bitmap = Bitmap();
  if (!bitmap || busy) return;
  // An empty file name stops only a background; any other picture shape goes on to the retouch
  // window.
  if (dynamic_cast<album::TBackGround*>(bitmap) && bitmap->GetFileName().empty()) return;
  if (OnRetouch) OnRetouch(*bitmap);
  bitmap->Refresh();
}

}  // namespace editor
