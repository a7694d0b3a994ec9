#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/bitmap32.h"
#include "platform/date_time.h"
#include "platform/geometry.h"
#include "sources/thumbs/thumbnail_decode_target.h"
#include "sources/thumbs/thumbnail_decoder.h"
#include "sources/thumbs/viewer_options.h"

namespace sources {

class TThumbnailBox;

// Raised when a caption cannot be stored.
class ECaptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One file shown as a thumbnail cell. A model object: the browser's view draws the cells of the
// visible viewers. The picture is decoded into a copy whose longer side is 200 pixels, on the
// first paint or elsewhere (TakeDecode), and the cell composed from it is cached until what it
// shows changes, so thousands of hidden viewers cost no decoding and a repaint is a copy.
class TThumbnailViewer : public TThumbnailDecodeTarget {
 public:
  static constexpr int CellWidth() { return 110; }
  static constexpr int CellHeight() { return 80; }
  // Height of the caption strip under the picture.
  static constexpr int kCaptionStrip = 16;

  explicit TThumbnailViewer(const TViewerOptions& options);

  // Only drag objects may become selectable.
  virtual bool IsDragObject() const { return false; }

  void SetScrollBox(const TThumbnailBox* box) { FBox = box; }
  const TThumbnailBox* ScrollBox() const { return FBox; }

  const std::string& FileName() const { return FFileName; }
  // A caption still empty becomes the file name without its folder.
  void SetFileName(const std::string& fileName);
  // Shows another file: the next paint decodes it.
  void AssignFile(const std::string& fileName);

  const std::string& Caption() const { return FCaption; }
  virtual void Setcaption(const std::string& caption);
  // The text the cell draws for the caption.
  std::string CaptionText() const;

  int SourceWidth() const { return FSourceWidth; }
  int SourceHeight() const { return FSourceHeight; }
  const platform::TBitmap32* GetDecodedImage() const { return FDecoded.get(); }
  const platform::TBitmap32* ComposedImage() const { return FComposed.get(); }

  // The cell as it shows now: decodes on the first call and composes when needed.
  const platform::TBitmap32& Paint();
  // The cell with what has been decoded so far: the frame and caption at once, the picture
  // area empty until the picture arrives.
  const platform::TBitmap32& PaintDecoded();
  bool NeedsDecode() const override { return !FDecoded; }
  // Takes a picture decoded elsewhere from the viewer's file and repaints.
  void TakeDecode(TThumbnailDecode decode) override;

  bool Used() const { return FUsed; }
  int UseCount() const { return FUseCount; }
  void SetUsed(bool used);
  virtual void SetUseCount(int count);
  bool UseBadge() const { return FUseBadge; }
  void SetUseBadge(bool useBadge);
  // Whether the cell draws the badge and where the use count is written.
  bool ShowsBadge() const;
  platform::TPoint UseCountOrigin() const;

  bool Selected() const { return FSelected; }
  void SetSelected(bool selected);
  bool Selectable() const { return FSelectable; }
  // Raises std::logic_error when switched on for a viewer that is not a drag object.
  void SetSelectable(bool selectable);

  bool ShowCaption() const { return FOptions.ShowCaption; }
  void SetShowCaption(bool show);
  bool CaptionWithExtension() const { return FOptions.CaptionWithExtension; }
  bool Deletable() const { return FOptions.Deletable; }
  // The caption's rectangle in the cell (empty when captions are hidden).
  platform::TRect CaptionRect() const;
  // The delete icon's box: a press right of and below its corner deletes.
  platform::TPoint DeleteCorner() const;
  void Delete();

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  platform::TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetPosition(int left, int top);
  void SetWidth(int width) { SetSize(width, FHeight); }
  void SetHeight(int height) { SetSize(FWidth, height); }
  void SetSize(int width, int height);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled) { FEnabled = enabled; }
  bool OnScreen() const;

  int Index() const { return FIndex; }
  void SetIndex(int index) { FIndex = index; }

  bool PhotoDateSet() const { return FPhotoDateSet; }
  platform::TDateTime PhotoDate() const { return FPhotoDate; }
  void SetPhotoDate(platform::TDateTime date);

  std::function<void(TThumbnailViewer&)> OnMouseEnter;
  void MouseEnter();
  // Shown while the pointer rests on the cell; empty until a source builds it.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& hint) { FHint = hint; }

  // Copies the source size, the size, the file name and the selection; the other viewer
  // decodes again.
  void AssignTo(TThumbnailViewer& other) const;

 protected:
  std::function<TThumbnailDecode()> Decoder() const override;

 private:
  void Accept(TThumbnailDecode decode);
  void Compose();
  void DropComposed();
  void Repaint() const;
  int BadgeWidth() const;

  TViewerOptions FOptions;
  const TThumbnailBox* FBox = nullptr;
  std::string FFileName;
  std::string FCaption;
  std::string FHint;
  int FSourceWidth = -1;
  int FSourceHeight = -1;
  std::unique_ptr<platform::TBitmap32> FDecoded;
  std::unique_ptr<platform::TBitmap32> FComposed;
  bool FUsed = false;
  int FUseCount = 0;
  bool FUseBadge = false;
  bool FSelected = false;
  bool FSelectable = false;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = CellWidth();
  int FHeight = CellHeight();
  bool FVisible = false;
  bool FEnabled = true;
  int FIndex = 0;
  bool FPhotoDateSet = false;
  platform::TDateTime FPhotoDate = 0;
};

}  // namespace sources
