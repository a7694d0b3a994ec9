// TDoublePage: the three background zones of a spread (each half and the whole spread).
#include <optional>

#include "album/document/double_page.h"
#include "album/shapes/background.h"

namespace album {
namespace {

// The "%s" is filled in by HalfCaption, not by a printf-style call, and must stay in the text:
// without it find returns npos and replace throws std::out_of_range.
constexpr const char* kApplyInHalf = "Aplicar en la página %s";
constexpr const char* kApplyToAll = "Aplicar a toda la página";
constexpr const char* kTop = "Superior";
constexpr const char* kBottom = "Inferior";
constexpr const char* kLeft = "Izquierda";
constexpr const char* kRight = "Derecha";
constexpr const char* kAll = "Toda";

std::string HalfCaption(const char* name) {
  std::string text = kApplyInHalf;
  text.replace(text.find("%s"), 2, name);
  return text;
}

// Zones 0 and 1 are the halves and 2 is the whole spread. Both setters below return nullptr for
// other values before they touch FSplitBackground.
bool IsSpreadZone(int zone) { return zone >= 0 && zone <= 2; }

}  // namespace

// The halves lie side by side only when the preview is wider than high; a square one is stacked.
// Both halves get the same rounded-down size: at 101 x 60 zone 0 is {0, 0, 50, 60} and zone 1 is
// {50, 0, 100, 60}, so the odd last column belongs only to zone 2. An unknown zone gives an empty
// rectangle.
platform::TRect TDoublePage::PreviewZoneRect(int zone, int width, int height) const {
  const int halfWidth = width / 2, halfHeight = height / 2;
  const bool sideBySide = height < width;
  if (zone == 0) return {0, 0, sideBySide ? halfWidth : width, sideBySide ? height : halfHeight};
  if (zone == 1)
    return sideBySide ? platform::TRect{halfWidth, 0, 2 * halfWidth, height}
                      : platform::TRect{0, halfHeight, width, 2 * halfHeight};
  if (zone == 2) return {0, 0, width, height};
  return {0, 0, 0, 0};
}

// An unknown zone leaves the caller's caption as it was.
void TDoublePage::GetZoneCaption(int zone, std::string& caption) const {
  if (zone == 0) caption = HalfCaption(IsLandscape() ? kLeft : kTop);
  if (zone == 1) caption = HalfCaption(IsLandscape() ? kRight : kBottom);
  if (zone == 2) caption = kApplyToAll;
}

// Names are appended for the editable halves only, and the whole spread is offered only when there
// is more than one name. The size test counts what is already in the vector, so it should arrive
// empty.
void TDoublePage::GetZoneNames(std::vector<std::string>& names) const {
  const bool upright = DocHeight() > DocWidth();
  if (upright || IsLandscape()) {
    if (GetLogicPage(0).Editable()) names.push_back(upright ? kTop : kLeft);
    if (GetLogicPage(1).Editable()) names.push_back(upright ? kBottom : kRight);
  }
  if (names.size() > 1) names.push_back(kAll);
}

// An image on one half of a spread that had one background keeps that background's plain
// colour on the other half.
TBackGround* TDoublePage::SetBackgroundImage(int zone, const std::string& fileName,
                                             const std::string& sourceName, bool isResource,
                                             platform::TFloatPoint sourceSize,
                                             bool /*clearOthers*/) {
  if (!IsSpreadZone(zone)) return nullptr;
  // The former state is kept because the flag is overwritten at once, while the steps below still
  // depend on whether the spread had one background.
  const bool split = FSplitBackground;
  FSplitBackground = zone < 2;
  TBackGround* result = nullptr;
  // A background for the whole spread lives in background 0; background 1 is reset to the plain
  // colour without an effect.
  if (zone == 2) {
    result = TPage::SetBackgroundImage(0, fileName, sourceName, isResource, sourceSize, !split);
    TPage::SetBackgroundEffect(1, kPlainBackColor, nullptr);
  } else {
    // The colour is read before the image is set and stays unset when the spread was already split
    // or showed a picture. On a plain red spread, an image for zone 0 goes to background 0 and red
    // to background 1.
    std::optional<platform::TColor32> color;
    if (TBackGround* whole = GetBackground(0); !split && whole && whole->FileName().empty())
      color = whole->BackColor();
    result = TPage::SetBackgroundImage(zone, fileName, sourceName, isResource, sourceSize, !split);
    const int other = 1 - zone;
    if (TBackGround* background = GetBackground(other);
        color && background && GetLogicPage(other).Editable())
      background->SetBackColor(*color);
  }
  Refresh();
  return result;
}

TBackGround* TDoublePage::SetBackgroundEffect(int zone, platform::TColor32 color,
                                              std::unique_ptr<engine::TdtpEffect> effect) {
  if (!IsSpreadZone(zone)) return nullptr;
  const bool split = FSplitBackground;
  FSplitBackground = zone < 2;
  TBackGround* result = nullptr;
  if (zone == 2) {
    result = TPage::SetBackgroundEffect(0, color, std::move(effect));
    TPage::SetBackgroundEffect(1, kPlainBackColor, nullptr);
  } else if (!AllLogicPagesEditable()) {
    // Only the editable half can take it.
    result =
        TPage::SetBackgroundEffect(GetLogicPage(0).Editable() ? 0 : 1, color, std::move(effect));
  } else if (zone == 0 && !split && GetBackground(0) && GetBackground(1)) {
    TBackGround& whole = *GetBackground(0);
    TBackGround& second = *GetBackground(1);
    const bool plain = whole.FileName().empty();
    // Read before the effect call, which hands background 0 the new colour.
    const platform::TColor32 former = whole.BackColor();
    if (!plain) {
      second.SetFileName(whole.FileName());
      second.SetSrcDimensions(whole.SrcWidth(), whole.SrcHeight());
      second.SetFileNameSrc(whole.FileNameSrc());
    }
    result = TPage::SetBackgroundEffect(0, color, std::move(effect));
    if (plain && GetLogicPage(1).Editable()) second.SetBackColor(former);
  } else {
    result = TPage::SetBackgroundEffect(zone, color, std::move(effect));
  }
  Refresh();
  return result;
}

}  // namespace album
