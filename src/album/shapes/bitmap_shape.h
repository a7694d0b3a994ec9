#pragma once

#include <memory>
#include <string>

#include "album/shapes/shared.h"
#include "engine/shapes/dtp_bitmap_shape.h"
#include "foundation/util/ccp_item.h"

namespace album {

// The photo frame: a picture from the album's working folder inside the frame's box. This holds
// what the pages rely on (the working file, the fixed flags, the virtual-image kind, the alert
// switch); cropping, effects and painting of the photo build on it.
class TBitmapShape : public engine::TdtpBitmapShape, public IShared, public foundation::ICCPItem {
 public:
  static constexpr const char* kClassName = "TBitmapShape";

  const char* ClassName() const override { return kClassName; }

  // The working file the frame shows; empty for an empty frame.
  const std::string& FileName() const { return FFileName; }
  virtual void SetFileName(const std::string& value);
  bool IsVirtualImage() const { return FVirtualImage; }
  void SetVirtualImage(bool value) { FVirtualImage = value; }
  bool ViewAlert() const { return FViewAlert; }
  void SetViewAlert(bool value);

  // IShared
  bool GetEmpty() const override { return FFileName.empty(); }
  void ClearContent() override { SetFileName({}); }
  void ReleaseFile() override {}
  bool GetFixedContent() const override { return FFixedContent; }
  void SetFixedContent(bool value) override { FFixedContent = value; }
  bool GetFixedParams() const override { return FFixedParams; }
  void SetFixedParams(bool value) override { FFixedParams = value; }
  std::unique_ptr<TStateTemplates> GetStateTemplates(bool all) override;
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override;

  // ICCPItem
  void Copy() override {}
  void Cut() override;
  ICCPItem* CloneFor(foundation::ICCPDocument& document) override;

  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

 private:
  std::string FFileName;
  bool FFixedContent = false;
  bool FFixedParams = false;
  bool FVirtualImage = false;
  bool FViewAlert = false;
};

}  // namespace album
