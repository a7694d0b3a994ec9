#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "album/shapes/ishared_utility.h"
#include "album/shapes/shared.h"
#include "album/shapes/state_templates.h"
#include "engine/metafile/dtp_exposed_metafile.h"
#include "platform/color.h"

namespace album {

class TDocument;

// A vector shape of the resources on a page: a template metafile drawn in the customer's pen
// and brush colours. Its content is always fixed and always printed; it never swaps.
class TFormaShape : public engine::TdtpExposedMetafile, public IShared {
 public:
  static constexpr const char* kClassName = "TFormaShape";
  // RGB(255, 255, 220), the fill a new shape shows.
  static constexpr platform::TColor kDefaultBrushColor = 0xDCFFFF;

  TFormaShape();
  const char* ClassName() const override { return kClassName; }

  // Quarter turns kept with the shape for the album definition; the drawing does not use them.
  uint8_t RotateCode() const { return FRotateCode; }
  void SetRotate(uint8_t code);
  int PictureWidth() const { return FPictureWidth; }
  int PictureHeight() const { return FPictureHeight; }
  platform::TColor BrushColor() const { return platform::WinColor(Brush().Color); }
  void SetBrushColor(platform::TColor color);
  platform::TColor PenColor() const { return platform::WinColor(Pen().Color); }
  void SetPenColor(platform::TColor color);
  int PenWidth() const { return Pen().Width; }
  void SetPenWidth(int width);
  bool BypassUndo() const { return FBypassUndo; }
  void SetBypassUndo(bool value) { FBypassUndo = value; }
  // Points the file at another folder and tells the album effects; EAlbumError for a folder
  // that does not exist.
  void MoveToFolder(const std::string& folder);

  void SetDocAngle(float angle) override;
  // Where a new shape goes under the pointer; see TISharedUtility::MousePosInParent.
  platform::TFloatPoint GetMousePosInParent() const {
    return TISharedUtility::MousePosInParent(*this);
  }
  // The placement guard's vector-shape rules: kept off locked logical pages, never refused.
  void SetDocBounds(float left, float top, float width, float height) override;
  void StoreUndo(uint8_t kind, const std::string& name, const std::string& value) override;
  void StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect, const std::string& name,
                       const std::string& value, int index) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // IShared
  bool GetShadowEnabled() const override { return FShadowEnabled; }
  void SetShadowEnabled(bool value) override { FShadowEnabled = value; }
  bool GetStretchShape() const override { return true; }
  void SetStretchShape(bool) override {}
  bool GetAlwaysPrint() const override { return true; }
  void SetAlwaysPrint(bool) override {}
  // The metafile's name (with a folder only after MoveToFolder).
  std::string GetFileName() const override { return FFileName; }
  // Loads the template metafile of that name, from the project store when the template folder
  // lacks it.
  void SetFileName(const std::string& name) override;
  bool GetEmpty() const override { return false; }
  void SetEmpty(bool) override {}
  void ClearContent() override {}
  void ReleaseFile() override {}
  bool GetFixedContent() const override { return true; }
  void SetFixedContent(bool) override {}
  bool GetFixedParams() const override { return FFixedParams; }
  void SetFixedParams(bool value) override;
  std::unique_ptr<TStateTemplates> GetStateTemplates(bool) override { return nullptr; }
  bool CanSwapContent(engine::TdtpShape*) override { return false; }
  void SwapContent(engine::TdtpShape*) override {}
  // A new vector shape with a copy of this one's shadow.
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override;

  TNotifyEvent OnGeometryChanged;

 private:
  TDocument* AlbumDocument() const;
  void LoadMetafile(const std::string& path);

  uint8_t FRotateCode = 0;
  bool FShadowEnabled = false;
  std::string FFileName;
  int FPictureWidth = 0;
  int FPictureHeight = 0;
  bool FFixedParams = false;
  bool FBypassUndo = false;
};

}  // namespace album
