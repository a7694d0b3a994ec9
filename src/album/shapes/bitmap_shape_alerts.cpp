// TBitmapShape: the resolution rating, its icon and hint, and the warnings after a new picture
// or a zoom.
#include <climits>
#include <cmath>
#include <filesystem>
#include <typeinfo>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/effects/alert_effect.h"
#include "album/effects/effects_manager.h"
#include "album/interaction/alert_dialogs.h"
#include "album/interaction/balloon_hint.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/frame_alerts.h"
#include "album/shapes/resolution_rating.h"
#include "album/shapes/rotated_extent.h"
#include "foundation/images/unit_conversion.h"
#include "platform/delphi_math.h"

namespace album {

namespace {

constexpr int kHintMilliseconds = 5000;

// Whether the balloon over an alert icon is showing, for every frame of the program.
bool gAlertHintShown = false;

// Rejects NaN, infinity and magnitudes beyond INT_MAX before the cast, because converting an
// out-of-range double to int is undefined in C++. The failure text becomes the EAlbumError
// message, so it tells the caller which measurement could not be computed.
int Pixels(double value, const char* failure) {
  if (!std::isfinite(value) || std::fabs(value) > INT_MAX) throw EAlbumError(failure);
  return static_cast<int>(platform::DelphiRound(value));
}

// The scaled picture's extent in pixels at the page's resolution: the picture spans
// scaledRenderPixels of a frame extent that takes frameRenderPixels.
int ScaledPixels(int scaledRenderPixels, int frameRenderPixels, float frameMm,
                 const foundation::TResolution& resolution) {
  // A frame that rounds to zero render pixels would otherwise divide by zero below.
  if (frameRenderPixels == 0) return 0;
  // FAmpProp and FAlcProp start at -1, which the clamp turns into 0. The quotient is how many
  // frame extents the picture spans: 1500 scaled pixels over a 1000 pixel frame of 100 mm give 1.5
  // * 100 / 10 = 15 cm.
  const long double cm =
      static_cast<long double>(std::max(scaledRenderPixels, 0)) / frameRenderPixels * frameMm / 10;
  return Pixels(static_cast<double>(foundation::TUnitConversion::ConvertByResolution(
                    foundation::luCentimetre, foundation::luPixel, resolution, cm)),
                "getdimresizepaper");
}

}  // namespace

TPage* TBitmapShape::GetPage() const { return dynamic_cast<TPage*>(Parent()); }

// Collects three sizes in pixels: what the page's resolution needs for the frame, what the source
// picture has, and what the zoomed picture would take on the page. Without a page the needed size
// is 0 and the scaled size keeps its initial value.
int TBitmapShape::GetResolutionRating(float& ratio) {
  TDocument* document = AlbumDocument();
  TPage* page = GetPage();
  TResolutionRating::TSizes sizes;
  // Frame sizes are in millimetres, so 118 dots per cm become 11.8 per mm and a 100 mm wide frame
  // needs 1180 pixels.
  const double dotsPerMm = page ? page->GetDotsPerCm() / 10.0 : 0;
  sizes.NeededWidth = Pixels(DocWidth() * dotsPerMm, "getdimpaper");
  sizes.NeededHeight = Pixels(DocHeight() * dotsPerMm, "getdimpaper");
  sizes.SourceWidth = Pixels(FSrcWidth, "dimreal:source width out of range");
  sizes.SourceHeight = Pixels(FSrcHeight, "dimreal:source height out of range");
  if (page) {
    const float dpm = RenderDpm();
    const foundation::TResolution& resolution = page->GetResolution();
    // The frame is measured at the render resolution here, not the page's, because FAmpProp and
    // FAlcProp are in render pixels and only their proportion to the frame counts.
    sizes.ScaledWidth = ScaledPixels(FAmpProp, Pixels(DocWidth() * dpm, "getdimresizepaper"),
                                     DocWidth(), resolution);
    sizes.ScaledHeight = ScaledPixels(FAlcProp, Pixels(DocHeight() * dpm, "getdimresizepaper"),
                                      DocHeight(), resolution);
  }
  const TResolutionRating rating(
      document ? document->BadResolutionRatio() : TDocument::DefaultBadResolution(),
      document ? document->LowResolutionRatio() : TDocument::DefaultLowResolution());
  return rating.Rate(sizes, FStretchShape, FEmpty, ratio);
}

void TBitmapShape::UpdateResolutionAlert() {
  if (!AlbumDocument() || GetIsResource()) return;
  auto* alert = dynamic_cast<TAlertEffect*>(TEffectsManager::FindEffect<TAlertEffect>(this));
  if (!alert) return;
  // The icon and hint follow from the rating, so FBypassUndo is on while they change.
  TSwitchScope bypass([this](bool v) { FBypassUndo = v; }, FBypassUndo, true);
  float ratio = 0;
  switch (GetResolutionRating(ratio)) {
    case TResolutionRating::rrLow:
      alert->SetAmber(true);
      SetHintText(kLowResolutionHint);
      break;
    case TResolutionRating::rrBad:
      alert->SetRed(true);
      SetHintText(kBadResolutionHint);
      break;
    default:
      alert->SetAmber(false);
      alert->SetRed(false);
      SetHintText({});
  }
}

// The page hands its own changes to its children's handlers, so the handler is bound to this
// frame rather than to the sender.
void TBitmapShape::HandleChanges() {
  OnChange = [this](engine::TdtpShape* shape) { ContentChanged(shape); };
}

void TBitmapShape::AssignEvents(const engine::TdtpShape& source) {
  engine::TdtpBitmapShape::AssignEvents(source);
  // Must come after the base call: a handler taken over from another frame would still hold that
  // frame's pointer and update its alert instead of this one's.
  HandleChanges();
}

void TBitmapShape::ContentChanged(engine::TdtpShape* shape) {
  UpdateResolutionAlert();
  TDocument* document = AlbumDocument();
  IPropertyEditor* editor = document ? document->CurrentEditor() : nullptr;
  // The sender may be the page rather than this frame, so the editor refreshes only if it is
  // showing the sender.
  if (Selected() && editor && editor->GetShape() == shape) editor->Refresh();
}

void TBitmapShape::SetHintText(const std::string& text) { SetHint(FEmpty ? std::string() : text); }

// Reads the state the last UpdateResolutionAlert left in the effect and rates nothing itself, so
// the rating has to be brought up to date before a warning is decided.
bool TBitmapShape::LowResolutionShown() const {
  const auto* alert =
      dynamic_cast<const TAlertEffect*>(TEffectsManager::FindEffect<TAlertEffect>(this));
  return alert && (alert->Amber() || alert->Red());
}

void TBitmapShape::AlertAfterZoom() {
  TDocument* document = AlbumDocument();
  IAlertDialogs* dialogs = document ? document->AlertDialogs() : nullptr;
  const TPage* page = GetPage();
  // A non-null dialogs implies a document, so this test must stay ahead of the dereference. The
  // typeid comparison excludes exactly TBarcodeShape, not classes derived from it.
  if (dialogs && !GetIsResource() && TFrameAlerts::MayAlert(*this, *document) &&
      LowResolutionShown() && !FEmpty && typeid(*this) != typeid(TBarcodeShape) &&
      !(page && page->ApplyingTemplate()))
    dialogs->ShowLowResolution();
}

void TBitmapShape::AlertAfterLoad(bool placeholder) {
  TDocument* document = AlbumDocument();
  IAlertDialogs* dialogs = document ? document->AlertDialogs() : nullptr;
  if (!dialogs || DesignMode() || placeholder) return;
  AlertAfterZoom();
  TPage* page = GetPage();
  // The fold warning comes after the low resolution one, so a single load can raise both.
  if (!TFrameAlerts::MayAlert(*this, *document) || FEmpty || !page || page->IsSinglePage() ||
      page->IsCover() || page->ApplyingTemplate() || !TFrameAlerts::FoldAlertOn(*document))
    return;
  const TRotatedExtent extent = TRotatedExtent::Of(DocWidth(), DocHeight(), DocAngle());
  if (TFrameAlerts::CrossesFold(*page, TFrameAlerts::BoxAt(DocLeft(), DocTop(), extent)))
    dialogs->ShowFold();
}

// While panning a move pans the picture and shows no hint.
void TBitmapShape::MouseMove(const engine::TShapeMouse& mouse) {
  if (FPanning) return PanTo(mouse.X, mouse.Y);
  TDocument* document = AlbumDocument();
  IBalloonHint* balloon = document ? document->BalloonHint() : nullptr;
  if (DesignMode() || !balloon || !LowResolutionShown()) return;
  // LowResolutionShown has just found this effect, so the pointer is not null and the static_cast
  // matches its type.
  const auto* alert =
      static_cast<const TAlertEffect*>(TEffectsManager::FindEffect<TAlertEffect>(this));
  const auto point =
      ScreenToBufferPixel({static_cast<float>(mouse.X), static_cast<float>(mouse.Y)});
  const platform::TRect& icon = alert->IconRect();
  // The hot area is one pixel inside the icon: with edges 10 and 30, positions 11 to 29 count. A
  // mouse position without a buffer pixel counts as outside.
  const bool inside = point && icon.Left + 1 <= point->X && point->X <= icon.Right - 1 &&
                      icon.Top + 1 <= point->Y && point->Y <= icon.Bottom - 1;
  if (!inside) {
    balloon->Hide();
    gAlertHintShown = false;
  } else if (!gAlertHintShown && !Hint().empty()) {
    // The flag stops every further move over the icon from showing the balloon again; it is
    // cleared when a move lands outside the icon.
    gAlertHintShown = true;
    balloon->Show(Hint(), mouse.X, mouse.Y, kHintMilliseconds);
  }
}

}  // namespace album
