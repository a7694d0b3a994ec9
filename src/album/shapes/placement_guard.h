#pragma once

#include <cstdint>
#include <functional>

#include "album/shapes/rotated_extent.h"

namespace engine {
class TdtpShape;
}

namespace album {

class TDocument;
class TPage;

// What a guarded move or resize became.
enum class TPlacementOutcome : uint8_t {
  // Bulk work (loading, rebuilding pages, page numbers): the request as it came.
  PassedThrough,
  // Nothing changes: locked, too large for the margins, or bounced too often.
  Dropped,
  // Placed with the adjusted left and top.
  Placed,
  // Placed with the adjusted left and top in a locked logical page, as the copy/paste manager
  // allows; the kind tells nobody.
  PlacedQuietly,
  // The top-left corner lies in no logical page: nothing is placed.
  NoLogicPage,
  // The top-left corner lies in a locked logical page: the box stays where it was, or goes to
  // the first editable logical page when it was never placed; a counted shape past
  // kMaxFitAttempts stays as it is.
  Relocated,
};

// Which texts warn when they cross the fold of a spread.
enum class TFoldRule : uint8_t {
  None,
  // Albums that start with a cover.
  Cover,
  // Text boxes outside design mode: by the template's middle-alert switch from version 5 on,
  // before that in covered albums of five pages or more.
  TextBox,
};

// What a box whose top-left lies in a locked logical page does.
enum class TLockedStart : uint8_t {
  Relocate,
  // Relocates, unless the copy/paste manager is on: then the other checks go on.
  ContinueUnderCopyPaste,
  // Relocates, unless the copy/paste manager is on: then it is placed where it is.
  PlaceUnderCopyPaste,
};

// The rules of one guarded operation of one kind of shape.
struct TPlacementVariant {
  bool PageNumberExempt;
  // A shape that may not move stays, unless the copy/paste manager is on.
  bool Lock;
  // A box that cannot fit inside the margins is refused.
  bool FitCheck;
  TFoldRule Fold;
  TLockedStart LockedStart;
  // The copy/paste manager lifts the checks against locked neighbours too.
  bool CopyPasteLiftsNeighbours;
};

// One move or resize; Angle is the box's angle in degrees.
struct TPlacementRequest {
  float Left, Top, Width, Height, Angle;
  // The class-wide design mode of text boxes, which silences the text box's fold warning.
  bool TextBoxDesignMode = false;
};

// Keeps the text and vector shapes of an album page where the customer may put them: the
// rotated box inside the current page's margins and off the logical pages that may not be
// edited, with the fold warning of spreads. The guard decides and calls back the shape's own
// engine operations. The engine's SetDocBounds goes through the virtual SetDocBoundsAngle, so
// the callbacks call the base's SetDocBoundsAngle, which does not come back to the guard:
//
//   TPlacementGuard guard(*this, TPlacementGuard::kBubbleBounds);
//   auto place = [&](float x, float y) { TdtpSpeechBubble::SetDocBoundsAngle(x, y, w, h, a); };
//   if (TPlacementGuard::Settles(guard.Place({l, t, w, h, a}, place, place))) ...
class TPlacementGuard {
 public:
  using TPlace = std::function<void(float left, float top)>;

  static constexpr TPlacementVariant kTextLineBounds{
      true, true, true, TFoldRule::Cover, TLockedStart::ContinueUnderCopyPaste, false};
  static constexpr TPlacementVariant kTextLineBoundsAngle{
      true, true, true, TFoldRule::None, TLockedStart::Relocate, false};
  static constexpr TPlacementVariant kTextBoxBounds{
      true, true, true, TFoldRule::TextBox, TLockedStart::PlaceUnderCopyPaste, false};
  static constexpr TPlacementVariant kTextBoxBoundsAngle{
      true, true, true, TFoldRule::None, TLockedStart::ContinueUnderCopyPaste, true};
  static constexpr TPlacementVariant kBubbleBounds{
      false, true, true, TFoldRule::Cover, TLockedStart::Relocate, false};
  static constexpr TPlacementVariant kBubbleBoundsAngle{
      false, true, true, TFoldRule::None, TLockedStart::Relocate, false};
  static constexpr TPlacementVariant kVectorShapeBounds{
      false, false, false, TFoldRule::None, TLockedStart::Relocate, false};

  // How many relocations in a row a counted shape takes before its requests are dropped.
  static constexpr int kMaxFitAttempts = 3;

  // fitAttempts: the text line's counter of relocations since its last accepted placement,
  // nullptr for the kinds that do not count.
  TPlacementGuard(engine::TdtpShape& shape, const TPlacementVariant& variant,
                  int* fitAttempts = nullptr);

  // Decides the request and calls place (the engine's operation with the adjusted left and top,
  // and the request's size and angle) or relocate (the engine's SetDocBounds with the requested
  // size). Raises EAlbumError "No hay ninguna página lógica" when a box never placed must go to
  // the first editable logical page and the page has none.
  TPlacementOutcome Place(const TPlacementRequest& request, const TPlace& place,
                          const TPlace& relocate) const;

  // Whether the shape's SetDocBounds tells its geometry listeners: it was placed, or its
  // top-left lies in no logical page.
  static bool Settles(TPlacementOutcome outcome) {
    return outcome == TPlacementOutcome::Placed || outcome == TPlacementOutcome::NoLogicPage;
  }

 private:
  TPlacementOutcome Decide(TDocument& document, TPlacementRequest request, const TPlace& place,
                           const TPlace& relocate) const;
  TPlacementOutcome Relocate(TDocument& document, TPage& page, const TPlace& relocate) const;
  bool FoldAlertApplies(TDocument& document, bool textBoxDesignMode) const;
  void CheckFold(TDocument& document, TPage& page, const TPlacementRequest& request,
                 const TRotatedExtent& extent) const;
  bool Bypassed(const TDocument* document) const;
  void ResetFitAttempts() const;

  engine::TdtpShape& FShape;
  const TPlacementVariant& FVariant;
  int* FFitAttempts;
};

}  // namespace album
