#pragma once

#include "album/shapes/rotated_extent.h"

namespace album {

class TBitmapShape;
class TDocument;
class TLogicPage;
class TPage;

// The placement rules of a photo frame (and of the cliparts, which inherit them) for one change
// of its bounds: the turned frame stays inside its page's printable area (1 mm short on
// the right and bottom) and out of logical pages the user may not edit; SetDocBounds also warns
// of the fold and the margins at the new place. Backgrounds, bar codes and bulk work take the
// bounds as given.
//
//   TFramePlacement(frame).SetDocBounds(left, top, width, height);
class TFramePlacement {
 public:
  explicit TFramePlacement(TBitmapShape& frame);
  TFramePlacement(const TFramePlacement&) = delete;
  TFramePlacement& operator=(const TFramePlacement&) = delete;

  void SetDocBounds(float left, float top, float width, float height);
  void SetDocBoundsAngle(float left, float top, float width, float height, float angle);

 private:
  enum class TEntry { Rules, AsGiven, Ignored };

  TEntry Entry() const;
  bool InEditor() const;
  // False when the frame does not fit even after the clamps.
  bool Clamp(const TRotatedExtent& extent, float& left, float& top) const;
  bool Fits(const TRotatedExtent& extent, float left, float top) const;
  void ShowAlerts(const TRotatedExtent& extent, float left, float top);
  bool FrameHoldsPhoto() const;
  // The part of the frame right of or below its top-left logical page lies in one the user
  // may not edit.
  bool ReachesLockedPage(const TLogicPage& home, const TRotatedExtent& extent, float left,
                         float top) const;
  void MoveToFirstEditable(float width, float height);
  void Place(float left, float top, float width, float height, float angle);
  void Placed();

  TBitmapShape& FFrame;
  TDocument* FDocument;
  TPage* FPage;
};

}  // namespace album
