/*
 * Answers, without keeping any state, whether a frame's warnings apply and whether its box
 * triggers them. TFramePlacement asks MayAlert first, turns the frame's extent into a page box
 * with BoxAt, and passes that box to the fold and margin tests along with the album's switches.
 */
#include "album/shapes/frame_alerts.h"

#include "album/document/document.h"
#include "album/shapes/background.h"
#include "album/shapes/rotated_extent.h"

namespace album {

namespace {

constexpr int kAlbumSwitchesVersion = 5;
constexpr int kFoldAlbumPages = 4;

}  // namespace

bool TFrameAlerts::FoldAlertOn(TDocument& document) {
  if (document.TemplateVersion() >= kAlbumSwitchesVersion) return document.Alerts().Middle;
  // An album without pages gives no first page and so no fold warning.
  const TPage* first = document.GetPageCount() > 0 ? document.GetPage(0) : nullptr;
  return first && first->IsCover() && document.GetPageCount() > kFoldAlbumPages;
}

bool TFrameAlerts::MarginsAlertOn(TDocument& document) {
  return document.TemplateVersion() < kAlbumSwitchesVersion || document.Alerts().Margins;
}

bool TFrameAlerts::MayAlert(const TBitmapShape& frame, const TDocument& document) {
  const bool resourceBackground = dynamic_cast<const TBackGround*>(&frame) && frame.GetIsResource();
  return !document.BulkUpdate() && !document.AlertsSuppressed() && !resourceBackground;
}

platform::TFloatRect TFrameAlerts::BoxAt(float left, float top, const TRotatedExtent& extent) {
  return {left + extent.MinX, top + extent.MinY, left + extent.MaxX, top + extent.MaxY};
}

bool TFrameAlerts::FoldsAcross(const TPage& page) {
  return page.GetPageHeight() >= page.GetPageWidth();
}

// On a page 200 high and 150 wide the fold is at 100: a box from 60 to 100 stays clear, one from
// 60 to 101 crosses.
bool TFrameAlerts::CrossesFold(const TPage& page, const platform::TFloatRect& box) {
  if (FoldsAcross(page)) {
    const float half = page.GetPageHeight() / 2;
    return box.Top < half && half < box.Bottom;
  }
  const float half = page.GetPageWidth() / 2;
  return box.Left < half && half < box.Right;
}

// An edge exactly on a margin is still inside. With a width of 210 and a right margin of 5, a
// right edge of 205 passes.
bool TFrameAlerts::LeavesMargins(TPage& page, const platform::TFloatRect& box) {
  return box.Left < page.GetMarginLeft() || box.Top < page.GetMarginTop() ||
         box.Right > page.GetPageWidth() - page.GetMarginRight() ||
         box.Bottom > page.GetPageHeight() - page.GetMarginBottom();
}

}  // namespace album
