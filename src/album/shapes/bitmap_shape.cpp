// TBitmapShape: content, scale, copies and swaps; the painting is in bitmap_shape_paint.cpp.
#include "album/shapes/bitmap_shape.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <pugixml.hpp>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/document/switch_scope.h"
#include "album/document/undo_copy.h"
#include "album/effects/alert_effect.h"
#include "album/effects/effects_manager.h"
#include "album/effects/red_eye.h"
#include "album/effects/rgb.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/shadow.h"
#include "album/effects/void_ima.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape_journal.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/shape_clipboard.h"
#include "album/shapes/state_bs.h"
#include "engine/storage/xml_values.h"
#include "foundation/util/util.h"
#include "platform/delphi_math.h"

namespace album {
namespace fs = std::filesystem;
namespace {

// Shared by all shapes of the process. It decides whether a new shape starts as a resource and
// whether SetFileName gives an unsized frame a size.
bool gDesignMode = true;
bool gSharpenDisabled = false;
// A static inside the function is built at the first call, so the path is ready even if another
// file's static initialisation asks for it. SetPlaceholderPath writes through the returned
// reference.
std::string& PlaceholderPathValue() {
  static std::string path = TBitmapShape::kPlaceholderMark;
  return path;
}

// The file-name part of a path; empty for none.
std::string NamePart(const std::string& path) { return path.empty() ? path : FileNamePart(path); }

int Rounded(double value) { return static_cast<int>(platform::DelphiRound(value)); }

}  // namespace

TBitmapShape::TBitmapShape() {
  FIsResource = gDesignMode;
  HandleChanges();
  TEffectsManager::AddEffectToShape(*this, std::make_unique<TRGB>());
  TEffectsManager::AddEffectToShape(*this, std::make_unique<TSatBrillCont>());
  TEffectsManager::AddEffectToShape(*this, std::make_unique<TAlertEffect>());
  TEffectsManager::AddEffectToShape(*this, std::make_unique<TRedEye>());
}

bool TBitmapShape::DesignMode() { return gDesignMode; }
void TBitmapShape::SetDesignMode(bool value) { gDesignMode = value; }
bool TBitmapShape::SharpenDisabled() { return gSharpenDisabled; }
void TBitmapShape::SetSharpenDisabled(bool value) { gSharpenDisabled = value; }
const std::string& TBitmapShape::PlaceholderPath() { return PlaceholderPathValue(); }
void TBitmapShape::SetPlaceholderPath(const std::string& path) { PlaceholderPathValue() = path; }

TDocument* TBitmapShape::AlbumDocument() const { return dynamic_cast<TDocument*>(Document()); }

// Dots per millimetre, a tenth of the dots per centimetre. At 118 dots per centimetre it gives
// 11.8, so a frame 100 wide spans 1180 pixels. Without a document the factor is 1.
float TBitmapShape::RenderDpm() const {
  TDocument* document = AlbumDocument();
  return document ? document->Resolution().GetDotsPerCm() / 10 : 1;
}

// Looks for the mark anywhere in the path, whatever the case of the name. The mark itself is not
// converted, so its letters have to be capitals to match.
bool TBitmapShape::IsPlaceholder(const std::string& name) {
  std::string upper = name;
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper.find(kPlaceholderMark) != std::string::npos;
}

// The gate for this shape's journal entries: while FBypassUndo is on they are dropped. Methods
// that make one entry for a compound change switch it on around their nested calls.
void TBitmapShape::StoreUndo(uint8_t kind, const std::string& name, const std::string& value) {
  if (!FBypassUndo) engine::TdtpBitmapShape::StoreUndo(kind, name, value);
}

void TBitmapShape::KeepUndoCopy() const {
  TDocument* document = AlbumDocument();
  // The album:: qualifier is needed, as the member of the same name would otherwise hide the free
  // function. It works from the stored name, so callers run this before they replace FFileName.
  album::KeepUndoCopy(FFileName, document ? document->WorkFolder() : fs::path());
}

// Journals the old content, swaps in the new picture, then restores the frame's size and computes
// the scale. The call is ignored without a document or while another load of this shape is
// running. A bulk update makes no undo copy or entry, decodes nothing and computes no scale here.
// A picture that cannot be decoded throws out of this method before the old one is replaced.
void TBitmapShape::SetFileName(const std::string& name) {
  TDocument* document = AlbumDocument();
  if (FLoading || !document) return;
  if (!document->BulkUpdate()) {
    KeepUndoCopy();
    TBitmapShapeJournal::RecordContent(*this);
  }
  if (gDesignMode) {
    if (DocWidth() == 0) SetDocWidth(1);
    if (DocHeight() == 0) SetDocHeight(1);
    SetPreserveAspect(true);
  }
  // The default of 50 by 50 applies only if both sides are zero; a frame of 0 by 80 keeps those
  // values. The size is taken before loading, so that RestoreSize can put it back afterwards.
  const bool noSize = DocWidth() == 0 && DocHeight() == 0;
  const float width = noSize ? 50 : DocWidth(), height = noSize ? 50 : DocHeight();
  const bool placeholder = IsPlaceholder(name);
  {
    // FLoading turns away nested SetFileName calls, and FSizeGuard makes SetDocSize ignore size
    // changes during the load. The scope switches both off again even if decoding throws;
    // otherwise later loads would be ignored.
    TSwitchScope loading([this](bool v) { FLoading = FSizeGuard = v; }, false, true);
    if (placeholder)
      ShowPlaceholderFile(name);
    else if (name != FFileName)
      LoadNewPicture(name, NamePart(name) != NamePart(FFileName));
    // Lifted before RestoreSize, which SetDocSize would otherwise ignore. FLoading stays on, so
    // the scale is computed once below and not in SetDocSize as well.
    FSizeGuard = false;
    SetPreserveAspect(FStretchShape);
    RestoreSize(width, height);
    if (document->BulkUpdate()) {
      // No picture size is looked up during a bulk update; -1 in both fields stands in place of a
      // computed scale.
      FAmpProp = FAlcProp = -1;
    } else {
      ComputeScale(nullptr, RenderDpm());
      ContentChanged(this);
    }
    AlertAfterLoad(placeholder);
  }
  Changed();
  document->NotifyPhotoChanged(this);
  if (gDesignMode) SetStretchContent(false);
}

// Called with a document present, which SetFileName has checked. The file's user is unregistered
// while FFileName still holds the old name. The search for TVoidIma keeps a second one from being
// added to a frame that already has it.
void TBitmapShape::ShowPlaceholderFile(const std::string& name) {
  ReleaseBitmap();
  RemoveAllEffects(true);
  ClearPreEffects();
  AlbumDocument()->UnregisterImageUser(*this, true);
  FEmpty = true;
  FFileName = name;
  if (!TEffectsManager::FindEffect<TVoidIma>(this))
    TEffectsManager::AddEffectToShape(*this, std::make_unique<TVoidIma>());
}

// The new picture is decoded before the old one is let go, so that a picture that cannot be
// read leaves the frame, its registration and the old working copy as they were.
void TBitmapShape::LoadNewPicture(const std::string& name, bool newIdentity) {
  TDocument& document = *AlbumDocument();
  std::unique_ptr<platform::TBitmap32> picture;
  if (!document.BulkUpdate() && !name.empty()) picture = DecodePhoto(name);
  // Removing corrections must not add entries here: SetFileName has already recorded the old
  // content.
  TSwitchScope bypass([this](bool v) { FBypassUndo = v; }, FBypassUndo, true);
  // Corrections belong to the picture they were made for; the editor's copy and paste keeps them.
  if (newIdentity && !document.UseCopyPasteManager()) {
    RemoveAllEffects(FKeepEffects);
    ClearPreEffects();
  }
  // Unregistering comes before FFileName changes and registering after it, because both calls are
  // given the shape and not a name.
  if (newIdentity) document.UnregisterImageUser(*this, !FKeepEffects);
  const bool decoded = picture && !picture->Empty();
  FView.reset();
  FPhoto.Take(std::move(picture));
  FShowsFallback = false;
  // A bulk update leaves a named picture undecoded, so only a missing name makes the frame empty
  // then. Otherwise a bitmap that decodes to nothing counts as empty too.
  FEmpty = name.empty() || (!document.BulkUpdate() && !decoded);
  FFileName = name;
  if (!newIdentity) return;
  document.RegisterImageUser(*this);
  TEffectsManager::RemoveEffect<TVoidIma>(this);
}

// Turns any standard exception of the loader into TExceptionLoadIma with the file name in its
// text. The counter includes failed attempts, as it goes up before the load.
std::unique_ptr<platform::TBitmap32> TBitmapShape::DecodePhoto(const std::string& name) const {
  auto picture = std::make_unique<platform::TBitmap32>();
  ++FDecodeCount;
  try {
    AlbumDocument()->LoadPicture(name, *picture, false);
  } catch (const std::exception& e) {
    throw TExceptionLoadIma("Error loading " + name + ", dim:0x0" + e.what());
  }
  return picture;
}

// Changes the stored name alone: nothing is loaded, journaled or registered, and the caller sees
// to the rest.
void TBitmapShape::RebaseFileName(const std::string& name) { FFileName = name; }

void TBitmapShape::DropPictures() {
  FPhoto.Forget();
  FView.reset();
}

void TBitmapShape::ReleaseBitmap() {
  // Has to be read before DropPictures, after which nothing would be held and Changed would not be
  // called.
  const bool held = FPhoto.Width() > 0 || FView;
  DropPictures();
  if (held) Changed();
  FShowsFallback = false;
  // Callers that want the resource flag set have to set it after this call.
  FIsResource = false;
}

void TBitmapShape::RestoreSize(float width, float height) { SetDocSize(width, height); }

void TBitmapShape::SetDocSize(float width, float height) {
  if (FSizeGuard) return;
  engine::TdtpBitmapShape::SetDocSize(width, height);
  if (!FLoading) ComputeScale(nullptr, RenderDpm());
}

// Stores the size in pixels at which the whole picture is drawn, FAmpProp being the width and
// FAlcProp the height. A given picture decides the size, else the last known one; a stretched
// shape needs neither. The document test also protects KnownPictureSize, which uses the document
// unchecked.
void TBitmapShape::ComputeScale(const platform::TBitmap32* picture, float dpm) {
  if (!AlbumDocument()) return;
  const platform::TPoint size = FStretchShape ? platform::TPoint{}
                                : picture     ? SourceSizeOf(*picture)
                                              : KnownPictureSize();
  const platform::TPoint scaled = ScaledSize(size.X, size.Y, dpm);
  FAmpProp = scaled.X;
  FAlcProp = scaled.Y;
}

// A stretched shape takes the frame's size and ignores the picture. Stretched content fits whole
// inside the frame, without zoom; otherwise the picture covers the frame and is multiplied by the
// zoom. For a frame of 1000 by 500 pixels and a picture of 2000 by 2000, fitting gives 500 by 500
// and covering 1000 by 1000, or 1500 by 1500 at zoom 1.5.
platform::TPoint TBitmapShape::ScaledSize(int width, int height, float dpm) const {
  const double w = DocWidth() * dpm, h = DocHeight() * dpm;
  if (FStretchShape) return {Rounded(w), Rounded(h)};
  if (FStretchContent) {
    platform::TPoint fit{};
    // Sides of zero, from an unsized frame or an unknown picture, go in as 1, so that no ratio is
    // formed with zero.
    foundation::TUtil::ContainSize(std::max(Rounded(w), 1), std::max(Rounded(h), 1),
                                   std::max(width, 1), std::max(height, 1), fit.X, fit.Y);
    return fit;
  }
  platform::TPoint cover{};
  foundation::TUtil::CoverSize(Rounded(w), Rounded(h), {width, height}, cover);
  return {Rounded(cover.X * FZoom), Rounded(cover.Y * FZoom)};
}

// The size of the last picture decoded, else the file's header.
platform::TPoint TBitmapShape::KnownPictureSize() const {
  if (FPhoto.Width() > 0) return {FPhoto.Width(), FPhoto.Height()};
  if (FView) return FView->Source;
  platform::TPoint size{};
  if (FFileName.empty()) return size;
  try {
    AlbumDocument()->GetPictureSize(FFileName, size.X, size.Y);
  } catch (const std::exception&) {
    // An unreadable header counts as unknown size 0 by 0, and the reset discards a value written
    // before the failure.
    size = {};
  }
  return size;
}

// The screen's copy, turned or not, scales as the picture it was made from, so that the crop and
// scale come out as from the whole picture.
platform::TPoint TBitmapShape::SourceSizeOf(const platform::TBitmap32& picture) const {
  const int w = picture.Width(), h = picture.Height();
  if (FView && w == FView->Picture.Width() && h == FView->Picture.Height()) return FView->Source;
  if (FView && w == FView->Picture.Height() && h == FView->Picture.Width())
    return {FView->Source.Y, FView->Source.X};
  return {w, h};
}

int TBitmapShape::PictureWidth() const {
  return FPhoto.Width() > 0 ? FPhoto.Width() : FView ? FView->Source.X : 0;
}

// For template versions below 2 the stored flag is ignored and the file name decides.
bool TBitmapShape::GetIsResource() const {
  TDocument* document = AlbumDocument();
  if (!document || document->TemplateVersion() >= 2) return FIsResource;
  return document->IsWorkingFileName(FFileName);
}

void TBitmapShape::SetIsResource(bool value) {
  TDocument* document = AlbumDocument();
  if (!document) return;
  // Records the value that GetIsResource reports, which may come from the file name, and does so
  // before the flag changes.
  if (!document->BulkUpdate())
    TBitmapShapeJournal::Record(*this, TBitmapShapeJournal::kIsResource,
                                TJournalValue().AddBool(GetIsResource()));
  FIsResource = value;
}

void TBitmapShape::SetViewAlert(bool value) {
  if (FViewAlert == value) return;
  FViewAlert = value;
  Changed();
}

void TBitmapShape::SetStretchShape(bool value) {
  if (FStretchShape == value) return;
  FStretchShape = value;
  SetPreserveAspect(value);
  if (value) Changed();
}

// Has no early return for an equal value, so a call also serves to compute the scale afresh.
void TBitmapShape::SetStretchContent(bool value) {
  FStretchContent = value;
  ComputeScale(nullptr, RenderDpm());
  Changed();
}

void TBitmapShape::SetSrcDimensions(float width, float height) {
  FSrcWidth = width;
  FSrcHeight = height;
}

std::string TBitmapShape::RotateHistoricText() const {
  std::string text;
  for (const std::string& step : FRotateHistoric) text += step + "@";
  return text;
}

// Reads what RotateHistoricText writes, with or without the closing separator: a@b@ and a@b both
// give the steps a and b. Empty text gives no steps, while a@@b gives an empty one in the middle.
// A step must not contain the separator itself.
std::vector<std::string> TBitmapShape::SplitHistoric(const std::string& text) {
  std::vector<std::string> steps;
  size_t start = 0;
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', start)) {
    steps.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  if (start < text.size()) steps.push_back(text.substr(start));
  return steps;
}

void TBitmapShape::SetFixedParams(bool value) {
  TBitmapShapeJournal::Record(*this, TBitmapShapeJournal::kFixedParams,
                              TJournalValue().AddBool(FFixedParams));
  FFixedParams = value;
  TISharedUtility::ApplyFixedParams(*this, value);
}

void TBitmapShape::ClearContent() {
  // The corrections leave with entries of their own before the picture's, so that undo brings
  // the picture back first and then its corrections.
  RemoveAllEffects(true);
  if (TDocument* document = AlbumDocument(); document && !document->BulkUpdate()) KeepUndoCopy();
  TBitmapShapeJournal::RecordContent(*this);
  // SetFileName would record the content a second time, so its entries are held back; the entry
  // above is the one undo uses.
  TSwitchScope bypass([this](bool v) { FBypassUndo = v; }, FBypassUndo, true);
  SetFileName(PlaceholderPath());
  ReleaseBitmap();
}

// Rewrites the stored path and keeps the file part: old/a.jpg becomes a.jpg under the new folder.
// The photo's file is not moved here, and nothing is journaled.
void TBitmapShape::MoveToFolder(const fs::path& folder) {
  TISharedUtility::MoveEffectsToFolder(*this, folder);
  if (!FFileName.empty()) FFileName = (folder / FileNamePart(FFileName)).string();
}

void TBitmapShape::ReleaseFile() {
  if (TDocument* document = AlbumDocument()) document->UnregisterImageUser(*this, true);
}

bool TBitmapShape::HasPicture() { return FPhoto.Decoded() || FView || !Picture().IsEmpty(); }

// Frees only what can be read again from FFileName. A background's plain colour stays because it
// has no file name and its bitmap exists nowhere else; clipart, empty frames, fallbacks and
// placeholders are left alone too.
void TBitmapShape::FreePictureMemory() {
  if (dynamic_cast<const TClipartShape*>(this) || FFileName.empty() || FEmpty || FShowsFallback ||
      IsPlaceholder(FFileName))
    return;
  FPhoto.ReleaseMemory();
  FView.reset();
  Picture().ReleaseMemory();
}

std::unique_ptr<TStateTemplates> TBitmapShape::GetStateTemplates(bool /*full*/) {
  return TStateBS::Capture(*this);
}

// The test is one-sided: this frame may be empty, but the other must hold a picture. A null shape
// throws, unless fixed content or a resource background has already answered false.
bool TBitmapShape::CanSwapContent(engine::TdtpShape* other) {
  auto* frame = dynamic_cast<TBitmapShape*>(other);
  if (FFixedContent || (other && !frame)) return false;
  // A background from the resource package belongs to the page's design.
  if (dynamic_cast<TBackGround*>(this) && GetIsResource()) return false;
  if (!other) throw EAlbumError("swapcontent:shape=nil");
  return !frame->GetEmpty();
}

// Both states are captured before either is applied, since applying the first overwrites this
// frame. A missing state on the other side throws while both frames are still unchanged. Without a
// state of its own, this frame has nothing to give and the other is cleared.
void TBitmapShape::SwapContent(engine::TdtpShape* other) {
  if (!CanSwapContent(other)) return;
  auto& frame = static_cast<TBitmapShape&>(*other);
  // LoadNewPicture passes these flags on when it removes corrections and unregisters the old
  // picture, so they have to cover both ApplyTo calls.
  TSwitchScope keepMine([this](bool v) { FKeepEffects = v; }, false, true);
  TSwitchScope keepTheirs([&frame](bool v) { frame.FKeepEffects = v; }, false, true);
  std::unique_ptr<TStateTemplates> theirs = frame.GetStateTemplates(true);
  if (!theirs)
    throw EAlbumError(std::string("swapcontent:cast.getStateTemplates(true)=nil:") +
                      frame.ClassName() + "," + ClassName());
  std::unique_ptr<TStateTemplates> mine = GetStateTemplates(true);
  theirs->ApplyTo(*this, false);
  if (mine)
    mine->ApplyTo(frame, false);
  else
    frame.ClearContent();
  // The zoom is a factor and not a percentage: 1 leaves the covering size as it is. Both frames
  // start from it again with their new pictures.
  SetZoomPercent(1);
  frame.SetZoomPercent(1);
  for (TBitmapShape* side : {static_cast<TBitmapShape*>(this), &frame})
    if (auto* background = dynamic_cast<TBackGround*>(side)) background->DropFrameEffects();
}

std::unique_ptr<engine::TdtpShape> TBitmapShape::CreateEmptyTwin() {
  if (IsVirtualImage()) return nullptr;
  // A twin is a new photo frame of the album, showing the placeholder until it gets a photo.
  TDocument* document = AlbumDocument();
  std::unique_ptr<TBitmapShape> twin =
      document ? document->NewPhotoFrame(false) : std::make_unique<TBitmapShape>();
  // The shadow is the one effect carried over to the twin, and it is enabled there whatever its
  // state on this frame.
  if (auto* shadow = dynamic_cast<TShadow*>(TEffectsManager::FindEffect<TShadow>(this))) {
    auto copy = std::make_unique<TShadow>();
    copy->SetData(*shadow->GetData());
    copy->SetEnabled(true);
    TEffectsManager::AddEffectToShape(*twin, std::move(copy));
    twin->SetShadowEnabled(true);
  }
  return twin;
}

// Copies through the XML form first, then field by field. Both shapes must end up with the same
// effects, equal in number, order and class; a mismatch throws when the fields have already been
// copied.
void TBitmapShape::Assign(engine::TdtpShape& source) {
  pugi::xml_document xml;
  source.SaveToXml(xml.append_child("Shape"));
  LoadFromXml(xml.child("Shape"));
  auto* frame = dynamic_cast<TBitmapShape*>(&source);
  if (!frame) return;
  SetDocument(frame->Document());
  // Copied directly although the XML carries many of these values: loading the file in LoadFromXml
  // can compute the scale and the empty state anew, and the copy should have the source's own.
  FPanX = frame->FPanX;
  FPanY = frame->FPanY;
  FInitX = frame->FInitX;
  FInitY = frame->FInitY;
  FAmpProp = frame->FAmpProp;
  FAlcProp = frame->FAlcProp;
  FSrcWidth = frame->FSrcWidth;
  FSrcHeight = frame->FSrcHeight;
  FViewAlert = frame->FViewAlert;
  FZoom = frame->FZoom;
  FEmpty = frame->FEmpty;
  FVarDocWidth = frame->FVarDocWidth;
  TISharedUtility::CopyShared(*frame, *this);
  if (GetEffectCount() != frame->GetEffectCount())
    throw EAlbumError("EffectCount<>cast.EffectCount");
  for (int i = GetEffectCount() - 1; i >= 0; --i) {
    auto* mine = dynamic_cast<TEffect*>(GetEffects(i));
    auto* theirs = dynamic_cast<TEffect*>(frame->GetEffects(i));
    if (std::string(GetEffects(i)->ClassName()) != frame->GetEffects(i)->ClassName())
      throw EAlbumError(std::string(GetEffects(i)->ClassName()) + "<>" +
                        frame->GetEffects(i)->ClassName());
    if (mine && theirs) mine->AssignData(*theirs);
  }
  Changed();
}

void TBitmapShape::Cut() { CutShape(*this); }

foundation::ICCPItem* TBitmapShape::CloneFor(foundation::ICCPDocument& document) {
  return TISharedUtility::CloneForDocument(document, *this);
}

// A copy, or the undo of a deletion, takes the picture from its undo copy, which outlives the
// working file. Without one the stored name stays and is read at the first paint, so that a
// copy never loses the photo it shows.
void TBitmapShape::LoadStoredFile(const std::string& fileName) {
  TDocument* document = AlbumDocument();
  if (const std::string working = document ? RestoreUndoCopy(*document, fileName) : "";
      !working.empty()) {
    SetFileName(working);
    return;
  }
  FFileName = fileName;
  // Without this the old picture would still be held, and the file newly named would not be read.
  DropPictures();
  FShowsFallback = false;
}

// LoadFromXml finds values by these names, and Assign copies through the same form, so a name or
// default changed here has to change there too.
void TBitmapShape::SaveToXml(pugi::xml_node node) {
  engine::TdtpBitmapShape::SaveToXml(node);
  engine::WriteBool(node, "isResource", FIsResource, false);
  engine::WriteFloat(node, "initx", FInitX, 0);
  engine::WriteFloat(node, "inity", FInitY, 0);
  engine::WriteInteger(node, "ampprop", FAmpProp, 0);
  engine::WriteInteger(node, "alcprop", FAlcProp, 0);
  engine::WriteFloat(node, "zoompercent", FZoom, 0);
  engine::WriteBool(node, "viewalert", FViewAlert, false);
  engine::WriteBool(node, "empty", FEmpty, false);
  engine::WriteBool(node, "fixedparams", FFixedParams, false);
  engine::WriteBool(node, "fixedcontent", FFixedContent, false);
  engine::WriteBool(node, "alwaysprint", FAlwaysPrint, false);
  engine::WriteBool(node, "varDocWidth", FVarDocWidth, false);
  engine::WriteFloat(node, "SrcDimensions_width", FSrcWidth, 0);
  engine::WriteFloat(node, "SrcDimensions_height", FSrcHeight, 0);
  engine::WriteInteger(node, "Rotate_Angle", FRotateAngle, 0);
  engine::WriteInteger(node, "FDespData.posx", FPanX, 0);
  engine::WriteInteger(node, "FDespData.posy", FPanY, 0);
  engine::WriteString(node, "filename", FFileName, {});
  engine::WriteString(node, "filenamesrc", FFileNameSrc, {});
  engine::WriteBool(node, "stretchshape", FStretchShape, false);
  engine::WriteBool(node, "stretchcontent", FStretchContent, false);
  engine::WriteString(node, "RotateHistoric", RotateHistoricText(), {});
  engine::WriteBool(node, "VirtualImage", FVirtualImage, false);
}

// Loading records nothing: the shape string is itself what undo restores.
void TBitmapShape::LoadFromXml(pugi::xml_node node) {
  TSwitchScope bypass([this](bool v) { FBypassUndo = v; }, FBypassUndo, true);
  ClearShapes();
  engine::TdtpBitmapShape::LoadFromXml(node);
  FIsResource = engine::ReadBool(node, "isResource", false);
  FInitX = static_cast<float>(engine::ReadFiniteFloat(node, "initx", 0));
  FInitY = static_cast<float>(engine::ReadFiniteFloat(node, "inity", 0));
  FAmpProp = engine::ReadInteger(node, "ampprop", 0);
  FAlcProp = engine::ReadInteger(node, "alcprop", 0);
  // Read before the file is loaded, because the scale computed during loading multiplies by it.
  FZoom = static_cast<float>(engine::ReadFiniteFloat(node, "zoompercent", 0));
  FViewAlert = engine::ReadBool(node, "viewalert", false);
  FEmpty = engine::ReadBool(node, "empty", false);
  FFixedParams = engine::ReadBool(node, "fixedparams", false);
  FFixedContent = engine::ReadBool(node, "fixedcontent", false);
  FAlwaysPrint = engine::ReadBool(node, "alwaysprint", false);
  FVarDocWidth = engine::ReadBool(node, "varDocWidth", false);
  FSrcWidth = static_cast<float>(engine::ReadFiniteFloat(node, "SrcDimensions_width", 0));
  FSrcHeight = static_cast<float>(engine::ReadFiniteFloat(node, "SrcDimensions_height", 0));
  FRotateHistoric = SplitHistoric(engine::ReadString(node, "RotateHistoric", {}));
  FPanX = engine::ReadInteger(node, "FDespData.posx", 0);
  FPanY = engine::ReadInteger(node, "FDespData.posy", 0);
  FVirtualImage = engine::ReadBool(node, "VirtualImage", false);
  const std::string fileName = engine::ReadString(node, "filename", {});
  // Compares the exact class, so a class derived from TClipartShape would still load its file
  // here. For clipart itself the name is read but not applied at this point.
  if (typeid(*this) != typeid(TClipartShape)) LoadStoredFile(fileName);
  FFileNameSrc = engine::ReadString(node, "filenamesrc", {});
  FStretchShape = engine::ReadBool(node, "stretchshape", false);
  FStretchContent = engine::ReadBool(node, "stretchcontent", false);
}

}  // namespace album
