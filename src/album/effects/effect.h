#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "album/effects/effects_data.h"
#include "album/effects/fx_data.h"
#include "engine/effects/dtp_effect.h"
#include "engine/effects/effect_class_registry.h"

namespace album {

class TBitmapShape;
class TDocument;

// The base of the album effects: an engine effect with a parameter object (owned, none for some
// classes), an active flag, the limits and defaults the editors read, and whether it changes
// the picture of a rendering.
class TEffect : public engine::TdtpEffect, public IEffectsData {
 public:
  static constexpr const char* kClassName = "TEffect";

  TEffect() = default;
  const char* ClassName() const override { return kClassName; }

  // The album effect class (or the drop shadow) of exactly this name, as saved albums store it;
  // raises EAlbumError for any other name.
  static const engine::TEffectClassHolder& ClassNameToClass(const std::string& className);

  // The mask family reads its picture from it.
  virtual void SetMaskFile(const std::string& /*name*/) {}
  // Process-wide objects that callers copy from; nullptr for a class without them.
  virtual const TFXData* GetMaxData() const { return nullptr; }
  virtual const TFXData* GetMinData() const { return nullptr; }
  virtual const TFXData* GetDefaultData() const { return nullptr; }
  // Whether the effect changes the picture in this rendering. Every class that the engine paints
  // answers it; the base raises EAlbumError.
  virtual bool MustOperate(const engine::TdtpPaintInfo& info) const;
  // Moves the effect's files into another folder.
  virtual void ChangeFolder(const std::filesystem::path& /*folder*/) {}

  bool Active() const { return FActive; }
  // The album the effect's shape is in; nullptr without one.
  TDocument* Album() const;
  void SetActive(bool value) { FActive = value; }

  // IEffectsData
  TFXData* GetData() override { return FData.get(); }
  const TFXData* GetData() const { return FData.get(); }
  void SetData(const TFXData& data) override;
  bool IsMask() const override { return false; }
  // Raises EAlbumError "Assertion failure" for a source that is not an album effect.
  void AssignData(engine::TdtpEffect& source) override;

 protected:
  // For the constructors of the classes with parameters.
  void SetParameters(std::unique_ptr<TFXData> data) { FData = std::move(data); }
  // The photo frame the effect is on; nullptr on any other shape.
  TBitmapShape* Frame() const;
  // The frame's file name; empty on any other shape.
  std::string FrameFileName() const;
  // The frame holds a picture (maybe the placeholder's).
  bool FrameHasPicture() const;
  // The frame holds a picture and shows the photo, not the placeholder.
  bool FrameShowsPhoto() const;

 private:
  std::unique_ptr<TFXData> FData;
  bool FActive = true;
};

}  // namespace album
