#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "album/effects/levels.h"
#include "album/effects/pre_effect.h"
#include "album/shapes/frame_picture.h"
#include "album/shapes/photo_frame.h"
#include "album/shapes/shared.h"
#include "engine/resources/resource_access.h"
#include "engine/shapes/dtp_bitmap_shape.h"
#include "foundation/images/picture_decoder.h"
#include "foundation/util/ccp_item.h"
#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace album {

class TDocument;
class TPage;

// A picture that could not be loaded into a frame: "Error loading <name>, dim:0x0<why>".
class TExceptionLoadIma : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The photo frame: a picture from the album's working folder inside the frame's box, scaled to
// cover it (or fit or stretch), with a zoom and a pan position inside the picture and a history
// of quarter turns and flips. The picture is decoded once, at the first paint or load, from the
// working file or, for an empty placeholder of an opened project, from the project store.
class TBitmapShape : public engine::TdtpBitmapShape,
                     public IShared,
                     public IPhotoFrame,
                     public foundation::ICCPItem {
 public:
  static constexpr const char* kClassName = "TBitmapShape";
  // The text in the placeholder's file name that marks an empty frame.
  static constexpr const char* kPlaceholderMark = "VOIDIMA.PNG";
  using TMissingImageEvent =
      std::function<void(TBitmapShape* frame, const std::string& fileName, bool& placeholder)>;
  using TPictureErrorEvent = std::function<void(TBitmapShape* frame, const std::string& message)>;

  TBitmapShape();
  const char* ClassName() const override { return kClassName; }

  // Class-wide switches: DesignMode is on until the editor starts (frames then get a non-zero
  // size on load and a new frame's picture counts as a resource); SharpenDisabled skips the
  // paint's sharpening pass.
  static bool DesignMode();
  static void SetDesignMode(bool value);
  static bool SharpenDisabled();
  static void SetSharpenDisabled(bool value);
  // The picture of empty frames; its name contains kPlaceholderMark.
  static const std::string& PlaceholderPath();
  static void SetPlaceholderPath(const std::string& path);

  // The working file the frame shows, or the placeholder.
  const std::string& FileName() const { return FFileName; }
  // Loads the picture (deferred while the document is in BulkUpdate); raises TExceptionLoadIma
  // and keeps the old picture and its registration when the new one cannot be read.
  void SetFileName(const std::string& name) override;
  // Points the frame at another path of the same picture without loading it.
  void RebaseFileName(const std::string& name);
  const std::string& FileNameSrc() const { return FFileNameSrc; }
  void SetFileNameSrc(const std::string& name) { FFileNameSrc = name; }
  // Marked as one, or carrying a virtual-image effect that is switched off in preview or print.
  bool IsVirtualImage() const;
  void SetVirtualImage(bool value) { FVirtualImage = value; }
  bool ViewAlert() const { return FViewAlert; }
  void SetViewAlert(bool value);
  bool GetIsResource() const;
  void SetIsResource(bool value);
  bool StretchContent() const { return FStretchContent; }
  void SetStretchContent(bool value);
  float InitX() const { return FInitX; }
  float InitY() const { return FInitY; }
  float Zoom() const { return FZoom; }
  int AmpProp() const { return FAmpProp; }
  int AlcProp() const { return FAlcProp; }
  float SrcWidth() const { return FSrcWidth; }
  float SrcHeight() const { return FSrcHeight; }
  void SetSrcDimensions(float width, float height);
  int RotateAngle() const { return FRotateAngle; }
  void SetRotateAngle(int code) { FRotateAngle = code; }
  // Steps "0" a quarter turn anticlockwise, "1" clockwise, "2" upside down, "3" mirrored.
  const std::vector<std::string>& RotateHistoric() const { return FRotateHistoric; }
  void SetRotateHistoric(std::vector<std::string> steps) { FRotateHistoric = std::move(steps); }
  // The history as stored: each step followed by "@".
  std::string RotateHistoricText() const;
  static std::vector<std::string> SplitHistoric(const std::string& text);
  bool BypassUndo() const { return FBypassUndo; }
  void SetBypassUndo(bool value) { FBypassUndo = value; }
  // The frame widens with a wrap-around cover.
  bool VarDocWidth() const { return FVarDocWidth; }
  void SetVarDocWidth(bool value) { FVarDocWidth = value; }
  bool KeepEffects() const { return FKeepEffects; }
  void SetKeepEffects(bool value) { FKeepEffects = value; }
  // The picture at full resolution as decoded now; nullptr before the first decode, without a
  // file, or after the resource cache let it go.
  const platform::TBitmap32* Photo() const { return FPhoto.Decoded(); }
  // The picture at full resolution, decoded on demand; a decode failure that the album's retry
  // question gives up shows the placeholder for this run. Valid while the caller holds
  // PhotoAccess (the resource cache may let it go otherwise).
  const platform::TBitmap32* EnsurePhoto();
  TFramePicture& PhotoAccess() { return FPhoto; }
  // The copy sized for the screen that the last screen paint used; nullptr for none.
  const platform::TBitmap32* ViewPhoto() const { return FView ? &FView->Picture : nullptr; }
  // A decoded picture, or one put into the engine's resource.
  bool HasPicture();
  // The reduced decode of the file that the next screen paint at dpm would make, if it makes
  // one: the file and the size of the copy for the screen.
  struct TViewDecode {
    std::string File;
    platform::TPoint Size;
  };
  std::optional<TViewDecode> PendingViewDecode(float dpm);
  // The copy for the screen, decoded elsewhere from the frame's file; stored: the file's size.
  void TakeViewPicture(platform::TBitmap32 picture, const foundation::TPictureSize& stored);
  // How often this frame decoded its picture (whole or reduced for the screen).
  int DecodeCount() const { return FDecodeCount; }
  // Lets the decoded pictures go; the next paint decodes again. Cliparts, frames showing the
  // placeholder and frames without a file keep theirs.
  void FreePictureMemory();

  // The scaled picture's size in render pixels at dpm dots per millimetre (cover, fit or
  // stretch); picture nullptr takes the decoded one or the file's header.
  void ComputeScale(const platform::TBitmap32* picture, float dpm);
  // Where the picture goes in the target and which part of the picture goes there.
  platform::TRect GetPaintRect(float dpm) const;
  platform::TRect GetCropRect(const platform::TBitmap32& picture, float dpm);
  // The picture through the rotation history, scaled, cropped and sharpened into target.
  // levels: applied after resampling, when a histogram stretch computed them (else nullptr).
  void PaintHistory(const platform::TBitmap32& picture, platform::TBitmap32& target,
                    const TLevelsParams* levels, const engine::TdtpPaintInfo& info);
  void PaintCropped(const platform::TBitmap32& picture, platform::TBitmap32& target,
                    const TLevelsParams* levels, float dpm,
                    const platform::TCustomResampler* resampler);
  // The pre-effects on a copy of source; a histogram stretch computes the levels instead.
  void ApplyPreEffects(const platform::TBitmap32& source, platform::TBitmap32& dest,
                       std::optional<TLevelsParams>& levels) const;
  void PaintDIB(platform::TBitmap32& target, const engine::TdtpPaintInfo& info) override;
  void SetDocSize(float width, float height) override;
  void StoreUndo(uint8_t kind, const std::string& name, const std::string& value) override;

  // Copies the source frame: its shape string, its crop and scale, its shared properties and
  // its picture; raises when the effect lists differ.
  void Assign(engine::TdtpShape& source);

  // IShared
  bool GetShadowEnabled() const override { return FShadowEnabled; }
  void SetShadowEnabled(bool value) override { FShadowEnabled = value; }
  bool GetStretchShape() const override { return FStretchShape; }
  void SetStretchShape(bool value) override;
  bool GetAlwaysPrint() const override { return FAlwaysPrint; }
  void SetAlwaysPrint(bool value) override { FAlwaysPrint = value; }
  std::string GetFileName() const override { return FFileName; }
  bool GetEmpty() const override { return FEmpty; }
  void SetEmpty(bool value) override { FEmpty = value; }
  void ClearContent() override;
  void ReleaseFile() override;
  // Points the frame at its picture in folder and tells its effects; raises EAlbumError for a
  // missing folder, changing nothing.
  void MoveToFolder(const std::filesystem::path& folder);
  bool GetFixedContent() const override { return FFixedContent; }
  void SetFixedContent(bool value) override { FFixedContent = value; }
  bool GetFixedParams() const override { return FFixedParams; }
  void SetFixedParams(bool value) override;
  std::unique_ptr<TStateTemplates> GetStateTemplates(bool full) override;
  bool CanSwapContent(engine::TdtpShape* other) override;
  void SwapContent(engine::TdtpShape* other) override;
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override;

  // IPhotoFrame
  std::string PhotoFileName() const override { return FFileName; }
  bool PhotoEmpty() const override { return FEmpty; }
  void SetSourceFileName(const std::string& source) override { FFileNameSrc = source; }
  void LoadPhotoFile(const std::string& workingPath) override { SetFileName(workingPath); }
  int PictureWidth() const override;
  void ShowPlaceholder() override { SetFileName(PlaceholderPath()); }
  void RotateByType(int quarterTurns) override;
  void SetSourceSize(float width, float height) override { SetSrcDimensions(width, height); }
  float FrameWidth() const override { return DocWidth(); }
  float FrameHeight() const override { return DocHeight(); }
  void SetCropOrigin(float initx, float inity) override;

  // ICCPItem
  void Copy() override {}
  void Cut() override;
  ICCPItem* CloneFor(foundation::ICCPDocument& document) override;

  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  TMissingImageEvent OnMissingImage;
  TPictureErrorEvent OnPictureError;

  // Crop, rotation and corrections (bitmap_shape_crop.cpp, bitmap_shape_effects.cpp); each
  // change records its undo-journal entry first (bitmap_shape_journal.cpp).
  void SetZoomPercent(float zoom);
  void ZoomIn();
  void ZoomOut();
  void SetInitX(float value);
  void SetInitY(float value);
  // Moves the visible window by scaled pixels, kept inside the scaled picture.
  void PanContent(int dx, int dy);
  bool Panning() const { return FPanning; }
  void StartPan(int x, int y);
  void PanTo(int x, int y);
  void EndPan();
  void FitToPhoto(float width, float height, float left, float top, float zoom);
  void SetAmpProp(int value) { FAmpProp = value; }
  void SetAlcProp(int value) { FAlcProp = value; }
  // Step 0 a quarter turn anticlockwise, 1 clockwise, 2 a flip, 3 a mirror; a step that undoes
  // the last one takes it off the history instead.
  void RotateStep(int step);
  int RotateHistoricCount() const { return static_cast<int>(FRotateHistoric.size()); }
  int GetRotateHistoricItem(int index) const;
  void SetFlipped(bool value) override;
  void SetMirrored(bool value) override;
  int AddEffect(std::unique_ptr<engine::TdtpEffect> effect) override;
  void DeleteEffect(int index) override;
  engine::TdtpEffect* FindEffectByName(const std::string& className) const;
  void AddMskMarc(const std::string& maskFile);
  void AddMskForma(const std::string& maskFile);
  // The mask file of the frame's effect of that kind; empty without one.
  std::string GetMskFormaName() const;
  std::string GetMskMarcName() const;
  std::string GetAlphaFrameName() const;
  std::string GetAlphaMaskName() const;
  std::string GetAlphaDoubleMaskName() const;
  void SetAlphaFrame(int active, const std::string& maskFile);
  void SetAlphaMask(int active, const std::string& maskFile);
  void SetAlphaDoubleMask(int active, const std::string& maskFile);
  void SetMarc(int active, platform::TColor color, int width);
  void SetSatContBrill(int sat, int cont, int brill);
  // Resets the corrections and deletes the effects the document does not list (masks stay, and
  // frames and borders unless removeFrames).
  void RemoveAllEffects(bool removeFrames);
  bool HasActiveEffects(const engine::TdtpPaintInfo& info) const;
  // A clipart's own flips also need the buffer.
  bool HasFlips(const engine::TdtpPaintInfo& info) const override {
    return engine::TdtpShape::HasFlips(info) || HasActiveEffects(info);
  }
  // The undo journal's replay: records the inverse entry, then applies the value.
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect, const std::string& name,
                       const std::string& value, int index) override;
  // Pre-effects (bitmap_shape_pre_effects.cpp): corrections of the picture before the crop.
  int AddPreEffect(std::unique_ptr<TPreEffect> effect);
  // The first pre-effect of exactly that class.
  void DeletePreEffect(const std::string& className);
  TPreEffect* FindPreEffect(const std::string& className) const;
  bool HasPreEffect(const std::string& className) const { return FindPreEffect(className); }
  TPreEffect* GetPreEffect(int index) const;
  int PreEffectCount() const { return static_cast<int>(FPreEffects.size()); }
  void ClearPreEffects() { FPreEffects.clear(); }
  void SetBlurValue(TPreEffect& effect, int value);

  // --- rating, alerts and placement (bitmap_shape_alerts.cpp, bitmap_shape_placement.cpp) ---
  static constexpr const char* kLowResolutionHint =
      "Imagen con resolución en el límite aceptable para este tamaño";
  static constexpr const char* kBadResolutionHint =
      "imagen con resolución deficiente para este tamaño";
  // The page the frame is on; nullptr for none.
  TPage* GetPage() const;
  // A TResolutionRating of the picture at the size its page prints it; ratio as that gives it.
  // Raises EAlbumError "getdimpaper", "dimreal:..." or "getdimresizepaper" for sizes that
  // cannot be computed.
  int GetResolutionRating(float& ratio);
  // The alert icon and the hint follow the rating.
  void UpdateResolutionAlert();
  // The frame's change handler; a copy of another shape's events keeps it.
  void ContentChanged(engine::TdtpShape* shape);
  void AssignEvents(const engine::TdtpShape& source) override;
  // The hint becomes text, or stays empty while the frame is empty.
  virtual void SetHintText(const std::string& text);
  void MouseMove(const engine::TShapeMouse& mouse) override;
  // Keep the frame inside the page's printable area and out of logical pages the user may not
  // edit; SetDocBounds also warns of the fold and the margins at the new place.
  void SetDocBounds(float left, float top, float width, float height) override;
  void SetDocBoundsAngle(float left, float top, float width, float height, float angle) override;
  // After a change of position, size or angle.
  TNotifyEvent OnGeometryChanged;

 protected:
  TDocument* AlbumDocument() const;
  float RenderDpm() const;
  // Copies the present file to the undo folder.
  void KeepUndoCopy() const;
  void ReleaseBitmap();

 private:
  void HandleChanges();
  void AlertAfterLoad(bool placeholder);
  void AlertAfterZoom();
  bool LowResolutionShown() const;
  static bool IsPlaceholder(const std::string& name);
  void LoadNewPicture(const std::string& name, bool newIdentity);
  void ShowPlaceholderFile(const std::string& name);
  void LoadStoredFile(const std::string& fileName);
  void RestoreSize(float width, float height);
  std::unique_ptr<platform::TBitmap32> DecodePhoto(const std::string& name) const;
  // The frame's photo, read again as long as the album's retry question asks for it.
  std::unique_ptr<platform::TBitmap32> DecodePhotoWithRetry();
  // The picture the frame shows: its photo, or the placeholder in place of one that failed.
  std::unique_ptr<platform::TBitmap32> DecodeShown();
  void DropPictures();
  bool RetryWanted();
  bool SkipsOutput(const engine::TdtpPaintInfo& info) const;
  void PaintPicture(const platform::TBitmap32& picture, platform::TBitmap32& target,
                    const engine::TdtpPaintInfo& info);
  // What a paint draws from: a copy sized for the screen when the screen needs less than the
  // whole picture, else the whole picture.
  const platform::TBitmap32* PictureFor(const engine::TdtpPaintInfo& info,
                                        std::optional<engine::TResourceAccess>& access);
  bool PaintsFromView(engine::TDeviceType mode) const;
  bool ViewSmallerThan(const platform::TPoint& size) const;
  // The size of the picture scaled for a paint at dpm, or 0 x 0 when that needs the whole one.
  platform::TPoint ViewSize(float dpm);
  void MakeView(const platform::TPoint& size);
  // The stored picture's size: the whole picture's, also for its copy sized for the screen.
  platform::TPoint SourceSizeOf(const platform::TBitmap32& picture) const;
  platform::TPoint KnownPictureSize() const;
  // The scaled picture's size for a picture of width x height.
  platform::TPoint ScaledSize(int width, int height, float dpm) const;
  void AskForMissingImage();

  std::string FFileName;
  std::string FFileNameSrc;
  // The copy of the picture sized for the screen, with the stored picture's size.
  struct TViewPicture {
    platform::TBitmap32 Picture;
    platform::TPoint Source;
  };
  TFramePicture FPhoto{[this] { return DecodeShown(); }};
  std::unique_ptr<TViewPicture> FView;
  // The picture this run shows in place of one that failed to decode; the frame keeps its file.
  bool FShowsFallback = false;
  mutable int FDecodeCount = 0;
  bool FStretchShape = false;
  bool FStretchContent = false;
  bool FBypassUndo = false;
  bool FIsResource = false;
  float FInitX = 0, FInitY = 0;
  int FAmpProp = -1, FAlcProp = -1;
  float FZoom = 1;
  bool FShadowEnabled = false;
  bool FViewAlert = false;
  bool FEmpty = true;
  bool FFixedContent = false;
  bool FFixedParams = false;
  bool FAlwaysPrint = false;
  bool FVarDocWidth = false;
  float FSrcWidth = 0, FSrcHeight = 0;
  int FRotateAngle = 0;
  int FPanX = 0, FPanY = 0;
  std::vector<std::string> FRotateHistoric;
  bool FLoading = false;
  bool FSizeGuard = false;
  bool FKeepEffects = false;
  bool FPainting = false;
  bool FVirtualImage = false;
  std::vector<std::unique_ptr<TPreEffect>> FPreEffects;
  bool FPanning = false;
  bool FSavedAllowMove = true;
};

}  // namespace album
