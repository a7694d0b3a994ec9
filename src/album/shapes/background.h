#pragma once

#include <memory>
#include <string>

#include "album/shapes/bitmap_shape.h"
#include "platform/color32.h"

namespace album {

// The picture under all other shapes of a page or of one half of a spread: a photo or a plain
// colour, with the document's guide marks over it on screen. The page creates and lays out its
// backgrounds; the user can neither delete, move nor edit one.
class TBackGround : public TBitmapShape {
 public:
  static constexpr const char* kClassName = "TBackGround";
  // The journal entry of its content: file name, back colour, is-resource and empty.
  static constexpr const char* kContentKey = "filename@backcolor@isResource@empty";
  // A plain colour is this many pixels square, stretched over the background.
  static constexpr int kColorSide = 20;

  TBackGround();
  const char* ClassName() const override { return kClassName; }

  platform::TColor32 BackColor() const { return FBackColor; }
  // Shows a plain colour in place of the picture (journaled).
  void SetBackColor(platform::TColor32 color);
  // Shows the picture; the placeholder of empty frames is refused, and an empty name lets the
  // working file go.
  void SetFileName(const std::string& name) override;
  void ClearContent() override;
  // No hint while the background is empty or comes from the resource package.
  void SetHintText(const std::string& text) override;
  // A swap brings only the photo and its corrections: a background loses margins, frames and
  // masks.
  void DropFrameEffects();

  // Only a swap takes a background's content: a template keeps backgrounds as they are.
  std::unique_ptr<TStateTemplates> GetStateTemplates(bool full) override;
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override { return nullptr; }
  // The target document's current page takes the backgrounds of this one's page.
  foundation::ICCPItem* CloneFor(foundation::ICCPDocument& document) override;

  void PaintDIB(platform::TBitmap32& target, const engine::TdtpPaintInfo& info) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void RefreshAll() override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

 private:
  void JournalBackground();
  bool ShowsColor();
  void PaintColor(platform::TBitmap32& target, const engine::TdtpPaintInfo& info);
  void PaintGuideMarks(platform::TBitmap32& target, const engine::TdtpPaintInfo& info) const;

  platform::TColor32 FBackColor = 0;
};

}  // namespace album
