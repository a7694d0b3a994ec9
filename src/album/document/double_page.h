#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "album/document/page.h"

namespace album {

// A spread: one physical page holding two facing logical pages, its halves (left and right when
// wider than high, else top and bottom), each with its own background unless one covers both.
class TDoublePage : public TPage {
 public:
  static constexpr const char* kClassName = "TDoublePage";

  TDoublePage() : TDoublePage(true) {}

  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<TPage> NewOfSameClass() const override { return std::make_unique<TDoublePage>(); }

  uint8_t ActiveHalf() const { return FActiveHalf; }
  bool SplitBackground() const { return FSplitBackground; }
  void SetSplitBackground(bool value) { FSplitBackground = value; }
  // Half of the longer side.
  float GetHalfSize() const;
  // An empty twin of the shape at its place on this spread; nullptr for kinds that have none.
  engine::TdtpShape* DuplicateShape(engine::TdtpShape& shape);

  int GetBackgroundCount() const override { return 2; }
  int GetBackgroundZoneCount() const override { return 3; }
  platform::TRect PreviewZoneRect(int zone, int width, int height) const override;
  void GetZoneCaption(int zone, std::string& caption) const override;
  void GetZoneNames(std::vector<std::string>& names) const override;
  TBackGround* SetBackgroundImage(int zone, const std::string& fileName,
                                  const std::string& sourceName, bool isResource,
                                  platform::TFloatPoint sourceSize, bool clearOthers) override;
  TBackGround* SetBackgroundEffect(int zone, platform::TColor32 color,
                                   std::unique_ptr<engine::TdtpEffect> effect) override;
  // Single-page templates go into each half in turn.
  void ApplyTemplate(const std::string& fileName) override;
  void PaintForeground(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  // Cuts the rendered spread in bitmap down to the half that is printed: the other half is a
  // virtual cover or not editable.
  virtual void RenderHalves(platform::TBitmap32& bitmap, bool keepVirtualCover);
  void LayoutBackgrounds(bool first) override;
  bool CanClearShape(const engine::TdtpShape& shape) const override;
  void ClearShapes() override;
  void LayoutLogicPages() override;
  void EnableHiddenHalf() override;
  void DisableHiddenHalf() override;
  void CopyLayoutFrom(TPage& page) override;
  int PhysicalPagesFor(int logicPages) const override { return logicPages / 2; }
  void SetFoldSide(float position) override;
  float GetFoldPosition() const override;
  bool IsClassNamed(const std::string& name) const override;
  int LogicPageOfShape(const engine::TdtpShape& shape, int mode) const override;
  bool IsSinglePage() const override { return false; }
  int GetPageKind() const override { return 2; }

 protected:
  // Covers keep one background over the whole spread.
  explicit TDoublePage(bool splitBackground);

 private:
  bool IsLandscape() const { return DocWidth() > DocHeight(); }
  // The half RenderHalves drops; -1 for none.
  int DroppedHalf(bool keepVirtualCover) const;
  void PaintFold(platform::TBitmap32& bitmap) const;
  bool InHalf(const engine::TdtpShape& shape, int half, int mode) const;

  uint8_t FActiveHalf = 0;
  bool FSplitBackground;
};

}  // namespace album
