#pragma once

#include "platform/geometry.h"

namespace album {

class TBitmapShape;
class TDocument;
class TPage;
struct TRotatedExtent;

// When a photo frame warns of a poor photo, the fold of a spread or the page margins, and the
// geometry of those warnings. The dialogs themselves belong to the editor (IAlertDialogs).
class TFrameAlerts {
 public:
  // The album's switches count from template version 5; older albums warn of the fold on an
  // album of more than 4 pages that starts with a cover, and always of the margins.
  static bool FoldAlertOn(TDocument& document);
  static bool MarginsAlertOn(TDocument& document);
  // Neither during bulk work nor while alerts are suppressed, and never for a background from
  // the resource package, which belongs to the page's design.
  static bool MayAlert(const TBitmapShape& frame, const TDocument& document);
  // The turned frame's box with its top-left corner at (left, top).
  static platform::TFloatRect BoxAt(float left, float top, const TRotatedExtent& extent);
  // A page at least as high as wide folds across, any other down the middle.
  static bool FoldsAcross(const TPage& page);
  // Strictly: a box with one edge on the fold stays on its half.
  static bool CrossesFold(const TPage& page, const platform::TFloatRect& box);
  static bool LeavesMargins(TPage& page, const platform::TFloatRect& box);
};

}  // namespace album
