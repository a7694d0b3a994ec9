/*
 * Holds the shape being edited and fills the view with its values, layout and position. SetShape
 * checks the kind and shows the frame, then LoadShape does the work; failures and the removal of
 * the shape also end in LoadShape, with nullptr. While a shape is loaded, its geometry event feeds
 * the position display, so the listener has to be removed before FShape changes and attached after
 * the view is filled. Loading a picture can also change it, as it drops one effect class and may
 * add a disabled shadow. The document reports removed shapes through a shared pointer cell that
 * this object can blank.
 */
#include "editor/properties/property_frame_model.h"

#include "album/calendar/calendar_shape.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/black_white.h"
#include "album/effects/blur.h"
#include "album/effects/blur_effect.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/sepia.h"
#include "album/effects/shadow.h"
#include "album/effects/stretch_histogram_effect.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/properties/property_values.h"
#include "editor/properties/shape_kind.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "packages/package.h"
#include "platform/delphi_math.h"

namespace editor {
namespace {

using platform::DelphiRound;

// Returns whether the shape is a T, not whether a handler was set, so clearing the event also
// counts as a match.
template <class T>
bool SetEvent(engine::TdtpShape& shape, const std::function<void()>& handler) {
  auto* s = dynamic_cast<T*>(&shape);
  if (!s) return false;
  s->OnGeometryChanged = nullptr;
  if (handler) s->OnGeometryChanged = [handler](auto*) { handler(); };
  return true;
}

// Sets or clears the geometry event of the classes that have one; the calendar has none.
void SetGeometryHandler(engine::TdtpShape& shape, const std::function<void()>& handler) {
  // The || chain stops at the first class that matches; the result is not needed, and a shape of
  // none of these classes is left alone.
  SetEvent<album::TBitmapShape>(shape, handler) || SetEvent<album::TFormaShape>(shape, handler) ||
      SetEvent<album::TMemoShape>(shape, handler) || SetEvent<album::TTextShape>(shape, handler) ||
      SetEvent<album::TBubbleShape>(shape, handler);
}

bool IsCoverPage(const album::TPage* page) { return page && page->IsCover(); }

TBitmapValues::TColorMode ColorModeOf(const album::TBitmapShape& shape) {
  // Black and white is tested first and wins if a shape carries both effects.
  if (shape.FindEffect<album::TBlackWhite>()) return TBitmapValues::TColorMode::BlackWhite;
  if (shape.FindEffect<album::TSepia>()) return TBitmapValues::TColorMode::Sepia;
  return TBitmapValues::TColorMode::Color;
}

// The shadow the frame edits; a frame without one gets a disabled one outside the journal.
album::TShadow& EnsureShadow(album::TBitmapShape& shape) {
  if (auto* shadow = shape.FindEffect<album::TShadow>()) return *shadow;
  // Puts back the previous bypass state rather than false, also when AddEffect throws, so a caller
  // that had already bypassed undo keeps it.
  struct TBypass {
    album::TBitmapShape& Shape;
    bool Previous;
    ~TBypass() { Shape.SetBypassUndo(Previous); }
  } bypass{shape, shape.BypassUndo()};
  shape.SetBypassUndo(true);
  auto made = std::make_unique<album::TShadow>();
  made->SetEnabled(false);
  // Taken before the move, which empties the unique_ptr but leaves the shadow object at the same
  // address.
  album::TShadow& shadow = *made;
  shape.AddEffect(std::move(made));
  return shadow;
}

}  // namespace

TShapePosition PositionOf(const engine::TdtpShape& shape) {
  return {shape.DocLeft(), shape.DocTop(), shape.DocWidth(), shape.DocHeight(),
          static_cast<int>(DelphiRound(shape.DocAngle()))};
}

void SendPropertyFrameMail(const std::string& text) { packages::SendLogMail("30", text); }

// An empty mail function is replaced by SendPropertyFrameMail, so Fail can call FMail without a
// check.
TPropertyFrameModel::TPropertyFrameModel(IPropertyFrameView& view, TDiagnosticMail mail)
    : FView(view), FMail(mail ? std::move(mail) : TDiagnosticMail(SendPropertyFrameMail)) {}

TPropertyFrameModel::~TPropertyFrameModel() {
  SetGeometryListener(false);
  // The document may outlive this object and keep the handler; blanking the shared cell makes that
  // handler do nothing.
  if (FListening) *FListening = nullptr;
}

void TPropertyFrameModel::SetDocument(album::TDocument* document) {
  // An earlier album, gone or not, tells this frame nothing more.
  if (FListening) *FListening = nullptr;
  FListening.reset();
  FDocument = document;
  if (!document) return;
  // The handler holds its own reference to the cell, not a bare this. Each document gets a new
  // cell, so blanking the old one cuts off only the earlier document.
  FListening = std::make_shared<TPropertyFrameModel*>(this);
  document->OnShapeDestroy = [listening = FListening](engine::TdtpDocument*,
                                                      engine::TdtpShape* removed) {
    if (*listening && removed) (*listening)->ShapeRemoved(*removed);
  };
}

void TPropertyFrameModel::ShapeRemoved(const engine::TdtpShape& shape) {
  // Climbs from the edited shape through its parents, so removing a group that contains it also
  // empties the frame. The edited shape must still exist at this moment, because LoadShape takes
  // the listener off it.
  for (const engine::TdtpShape* edited = FShape; edited; edited = edited->Parent())
    if (edited == &shape) return LoadShape(nullptr);
}

void TPropertyFrameModel::SetShape(engine::TdtpShape* shape) {
  struct TLoadingFlag {
    bool& Flag;
    // The assignment yields FLoading itself, so one expression sets the flag and binds the
    // reference; the destructor resets it even when the class check or the load throws.
    ~TLoadingFlag() { Flag = false; }
  } loading{FLoading = true};
  // Tested before ShowFrame, so a refused shape neither shows the frame nor replaces the current
  // one.
  if (shape && !EditorKindOf(*shape)) throw EShapeClass(NotEditableText());
  if (shape) FView.ShowFrame();
  LoadShape(shape);
}

void TPropertyFrameModel::SetActive(bool active) {
  if (OnActiveChange) OnActiveChange(active);
}

void TPropertyFrameModel::SetGeometryListener(bool on) {
  // Works on whatever FShape is at the time of the call, which is why LoadShape calls it once
  // before and once after the swap.
  if (!FShape) return;
  SetGeometryHandler(*FShape, on ? std::function<void()>([this] { OnShapeGeometryChanged(); })
                                 : std::function<void()>());
}

void TPropertyFrameModel::OnShapeGeometryChanged() {
  if (FShape) FView.ShowPosition(PositionOf(*FShape));
}

void TPropertyFrameModel::Fail(const std::string& text) {
  // The mail goes out first, before emptying the frame touches the view.
  FMail(text);
  LoadShape(nullptr);
}

TLoadFacts TPropertyFrameModel::Facts(engine::TdtpShape& shape, TShapeKind kind) const {
  TLoadFacts f;
  f.Kind = kind;
  // CoverAlbum looks at the album's first page and OnCover at the shape's own page, so a shape on
  // an inner page of an album with a cover has only the first set.
  f.CoverAlbum = FDocument && FDocument->GetPageCount() > 0 && IsCoverPage(FDocument->GetPage(0));
  f.OnCover = IsCoverPage(PageOfShape(shape));
  f.OldTemplate = FDocument && FDocument->TemplateVersion() < 3;
  f.FixedFrames = FDocument && FDocument->FixedBitmapShapes();
  f.AllowMove = shape.AllowMove();
  f.ActiveTab = FView.ActiveTab();
  // For other shape classes the picture facts keep the defaults of TLoadFacts.
  if (auto* bitmap = dynamic_cast<album::TBitmapShape*>(&shape)) {
    f.Empty = bitmap->GetEmpty();
    f.Virtual = bitmap->IsVirtualImage();
    f.Resource = bitmap->GetIsResource();
    f.FixedContent = bitmap->GetFixedContent();
    f.FixedParams = bitmap->GetFixedParams();
    f.FileNameEmpty = bitmap->FileName().empty();
  }
  return f;
}

void TPropertyFrameModel::LoadBitmap(album::TBitmapShape& shape) {
  TBitmapValues v;
  int saturation = 0;
  album::TEffectsManager(&shape).GetSatContBrill(saturation, v.Contrast, v.Brightness);
  v.Saturation = SaturationSliderValue(saturation);
  v.ColorMode = ColorModeOf(shape);
  // Removes the TBlur effect from the shape itself; the blur value shown below comes from the
  // TBlurEffect pre-effect, a separate class.
  album::TEffectsManager::RemoveEffect<album::TBlur>(&shape);
  // Without a border effect, the border values keep the defaults of TBitmapValues; unlike the
  // shadow, no border is created.
  if (const auto* marc = shape.FindEffect<album::TMarc>()) {
    v.Border = marc->GetActive() != 0;
    v.BorderWidth = marc->GetWidth();
    v.BorderColor = marc->GetColor();
  }
  const album::TShadow& shadow = EnsureShadow(shape);
  v.Shadow = shadow.Enabled();
  v.ShadowX = static_cast<int>(DelphiRound(shadow.DeltaX()));
  v.ShadowY = static_cast<int>(DelphiRound(shadow.DeltaY()));
  v.ShadowBlur = static_cast<int>(DelphiRound(shadow.Blur()));
  v.ShadowIntensity = ShadowIntensityPercent(shadow.Intensity());
  v.ShadowColor = shadow.Color();
  v.AutoEnhance = shape.HasPreEffect(album::TStretchHistogramEffect::kClassName);
  if (const auto* blur = shape.FindPreEffect(album::TBlurEffect::kClassName))
    v.Blur = blur->Parameter()->value();
  FView.ShowBitmapValues(v);
}

TCommonValues TPropertyFrameModel::CommonValues(const engine::TdtpShape& shape) const {
  return {TransparencyPercent(shape.MasterAlpha()), !shape.AllowMove(), PositionOf(shape)};
}

void TPropertyFrameModel::LoadShape(engine::TdtpShape* shape) {
  FView.ForgetMemoGradient();
  // Thrown before FShape and the listener are touched, so the shape loaded earlier stays the
  // edited one.
  if (shape && !dynamic_cast<engine::TdtpEffectShape*>(shape))
    throw EShapeClass(kNotEffectShapeText);
  // A background without a picture counts as no shape at all, and the frame shows its empty
  // layout.
  if (auto* background = dynamic_cast<album::TBackGround*>(shape);
      background && background->GetEmpty())
    shape = nullptr;
  // Still acts on the old shape; after the next line its handler could no longer be reached and
  // would go on reporting positions.
  SetGeometryListener(false);
  FShape = shape;
  if (!shape) {
    FView.ShowLayout(EmptyLayout(FView.ActiveTab()));
    return;
  }
  // The kind is read without a check, so a caller passing a shape must know it has one, as
  // SetShape makes sure.
  const TShapeKind kind = *EditorKindOf(*shape);
  // Decided before LoadBitmap runs, so the facts describe the shape as it was before loading
  // changed its effects, but shown only after the values are in place.
  const TPropertyLayout layout = DecideLayout(Facts(*shape, kind));
  if (IsBitmapKind(kind))
    LoadBitmap(static_cast<album::TBitmapShape&>(*shape));
  else if (kind == TShapeKind::Forma) {
    const auto& forma = static_cast<const album::TFormaShape&>(*shape);
    FView.ShowFormaColors(forma.BrushColor(), forma.PenColor());
  } else
    FView.ShowPanel(kind, *shape);
  FView.ShowCommonValues(CommonValues(*shape));
  FView.ShowLayout(layout);
  // Attached last, so geometry changes reach the view only once it shows this shape completely.
  SetGeometryListener(true);
}

}  // namespace editor
