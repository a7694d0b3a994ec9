/*
 * Shows one file as a cell in two cached stages: the decoded picture, and the composed cell with
 * outline, picture and overlays. A decode comes from Paint at once or from a worker through
 * TakeDecode, and both pass through Accept. Dropping the composed stage makes the next paint build
 * it again; a new file given to AssignFile drops the decoded one too. Repaints are asked of the
 * box, and only while the cell is on screen.
 */
#include "sources/thumbs/thumbnail_viewer.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/pixels/convolution.h"
#include "foundation/util/util.h"
#include "platform/delphi_math.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"
#include "sources/thumbs/caption_text.h"
#include "sources/thumbs/thumbnail_box.h"
#include "sources/thumbs/thumbnail_decoder.h"
#include "sources/thumbs/thumbnail_overlays.h"

namespace sources {

using platform::TBitmap32;

namespace {

constexpr platform::TColor32 kOpaqueWhite = 0xFFFFFFFF;
constexpr platform::TColor32 kOpaqueBlack = 0xFF000000;
constexpr int kFrameMargin = 2;
constexpr int kOverlayRight = 5;
constexpr int kOverlayBottom = 4;

void DrawOutline(TBitmap32& cell) {
  // In a cell 100 wide this is 98, so the outline covers columns 1 to 98 and leaves 0 and 99
  // white.
  const int right = cell.Width() - 2;
  const int bottom = cell.Height() - 2;
  cell.FillRectS({1, 1, right + 1, 2}, kOpaqueBlack);
  cell.FillRectS({1, bottom, right + 1, bottom + 1}, kOpaqueBlack);
  cell.FillRectS({1, 1, 2, bottom + 1}, kOpaqueBlack);
  cell.FillRectS({right, 1, right + 1, bottom + 1}, kOpaqueBlack);
}

void DrawOverlay(TBitmap32& cell, const TBitmap32& overlay) {
  cell.Draw(cell.Width() - overlay.Width() - kOverlayRight,
            cell.Height() - overlay.Height() - kOverlayBottom, overlay);
}

}  // namespace

TThumbnailViewer::TThumbnailViewer(const TViewerOptions& options) : FOptions(options) {}

void TThumbnailViewer::SetFileName(const std::string& fileName) {
  if (fileName == FFileName) return;
  FFileName = fileName;
  // A caption given earlier stays; the file's name only fills an empty one.
  if (FCaption.empty()) Setcaption(std::filesystem::path(fileName).filename().string());
}

void TThumbnailViewer::AssignFile(const std::string& fileName) {
  FSourceWidth = -1;
  FSourceHeight = -1;
  SetFileName(fileName);
  FDecoded.reset();
  // A picture of the old file still on its way finds its ticket gone and is thrown away.
  DropTicket();
  DropComposed();
}

void TThumbnailViewer::Setcaption(const std::string& caption) {
  try {
    FCaption = caption;
  } catch (const std::exception& e) {
    throw ECaptionError(std::string("TThumbnailViewer.Setcaption error:") + e.what());
  }
  DropComposed();
}

std::string TThumbnailViewer::CaptionText() const {
  return ThumbnailCaptionText(FCaption, FOptions.CaptionWithExtension);
}

const TBitmap32& TThumbnailViewer::Paint() {
  if (!FDecoded) Accept(TThumbnailDecoder::Decode(FFileName, FOptions.Tint, FOptions.TintColor));
  return PaintDecoded();
}

const TBitmap32& TThumbnailViewer::PaintDecoded() {
  // Comparing sizes here is what makes a resize take effect, since SetSize does not drop the
  // composed cell. Without a decoded picture the cell is still composed, just with no picture in
  // it.
  if (!FComposed || FComposed->Width() != FWidth || FComposed->Height() != FHeight) Compose();
  return *FComposed;
}

std::function<TThumbnailDecode()> TThumbnailViewer::Decoder() const {
  // Captures copies, not this: the worker may run it after the viewer is gone or changed.
  return [file = FFileName, tint = FOptions.Tint, colour = FOptions.TintColor] {
    return TThumbnailDecoder::Decode(file, tint, colour);
  };
}

void TThumbnailViewer::TakeDecode(TThumbnailDecode decode) {
  Accept(std::move(decode));
  Repaint();
}

void TThumbnailViewer::Accept(TThumbnailDecode decode) {
  DropTicket();
  if (decode.Unreadable) {
    FSourceWidth = 0;
    FSourceHeight = 0;
    FEnabled = false;
  } else if (decode.SourceWidth > 0) {
    FSourceWidth = decode.SourceWidth;
    FSourceHeight = decode.SourceHeight;
  }
  FDecoded = std::move(decode.Picture);
  // True when one is taller than wide and the other is not: a 400x600 picture in a 120x90 cell is
  // turned and then counts as 600x400. An unreadable picture has width 0 and is left alone.
  if (FOptions.TurnToCell && FSourceWidth > 0 &&
      (FSourceHeight > FSourceWidth) != (FHeight > FWidth)) {
    foundation::TUtil::RotateQuarterTurns(*FDecoded, 1);
    std::swap(FSourceWidth, FSourceHeight);
  }
  FDecoded->SetResampler(std::make_unique<platform::TLinearResampler>());
  DropComposed();
}

void TThumbnailViewer::Compose() {
  auto cell = std::make_unique<TBitmap32>(FWidth, FHeight);
  cell->Clear(kOpaqueWhite);
  DrawOutline(*cell);
  const int areaWidth = FWidth - 2 * kFrameMargin;
  // A cell 100 high leaves 96 for the picture, or 96 less kCaptionStrip with a caption.
  const int areaHeight =
      FHeight - kFrameMargin - (FOptions.ShowCaption ? kCaptionStrip + kFrameMargin : kFrameMargin);
  // The size can be known before the picture, as after AssignTo, so both are checked.
  if (FSourceWidth > 0 && FSourceHeight > 0 && FDecoded) {
    int width = 0;
    int height = 0;
    foundation::TUtil::ContainSize(areaWidth, areaHeight, FSourceWidth, FSourceHeight, width,
                                   height);
    // Centres the picture: a width of 48 in an area of 96 starts at 2 + 24 = 26.
    const int left =
        kFrameMargin + static_cast<int>(platform::DelphiRound(std::abs(areaWidth - width) / 2.0));
    const int top =
        kFrameMargin + static_cast<int>(platform::DelphiRound(std::abs(areaHeight - height) / 2.0));
    const platform::TRect target{left, top, left + width, top + height};
    platform::StretchTransfer(*cell, target, cell->BoundsRect(), *FDecoded, FDecoded->BoundsRect(),
                              platform::TLinearResampler(), platform::dmOpaque);
    // Sharpening leaves a cell of black and white alone: only a picture needs it.
    engine::Convolve3x3(engine::kSharpenKernel, engine::kSharpenDivisor, *cell);
  }
  // The overlays come after the sharpening so that it leaves them untouched; the delete icon is
  // drawn last and lies over the badge.
  if (ShowsBadge()) DrawOverlay(*cell, TThumbnailOverlays::UseBadge());
  if (FOptions.Deletable) DrawOverlay(*cell, TThumbnailOverlays::DeleteIcon());
  FComposed = std::move(cell);
}

void TThumbnailViewer::DropComposed() { FComposed.reset(); }

void TThumbnailViewer::Repaint() const {
  if (OnScreen()) FBox->Invalidate(BoundsRect());
}

void TThumbnailViewer::SetUsed(bool used) {
  if (used == FUsed) return;
  FUsed = used;
  DropComposed();
  Repaint();
}

void TThumbnailViewer::SetUseCount(int count) {
  if (count == FUseCount) return;
  FUseCount = count;
  DropComposed();
  Repaint();
}

void TThumbnailViewer::SetUseBadge(bool useBadge) {
  FUseBadge = useBadge;
  DropComposed();
}

bool TThumbnailViewer::ShowsBadge() const { return FUsed && FUseBadge; }

int TThumbnailViewer::BadgeWidth() const { return TThumbnailOverlays::UseBadge().Width(); }

platform::TPoint TThumbnailViewer::UseCountOrigin() const {
  const TBitmap32& badge = TThumbnailOverlays::UseBadge();
  return {FWidth - badge.Width() + 1, FHeight - badge.Height()};
}

void TThumbnailViewer::SetSelected(bool selected) {
  if (selected == FSelected) return;
  FSelected = selected;
  // Selection is not part of the composed cell, so a repaint is enough.
  Repaint();
}

void TThumbnailViewer::SetSelectable(bool selectable) {
  if (selectable && !IsDragObject()) throw std::logic_error("only drag objects can be selectable");
  FSelectable = selectable;
}

void TThumbnailViewer::SetShowCaption(bool show) {
  FOptions.ShowCaption = show;
  if (FBox == nullptr || !FComposed) return;
  DropComposed();
  Repaint();
}

platform::TRect TThumbnailViewer::CaptionRect() const {
  if (!FOptions.ShowCaption) return {};
  const bool narrowed = ShowsBadge() || FOptions.Deletable;
  // In a cell 120 wide with a badge 20 wide the text ends at 95 instead of 115, clear of the
  // badge.
  const int right = narrowed ? FWidth - BadgeWidth() - kOverlayRight : FWidth - 5;
  return {5, FHeight - 15, right, FHeight - 5};
}

platform::TPoint TThumbnailViewer::DeleteCorner() const {
  const TBitmap32& icon = TThumbnailOverlays::DeleteIcon();
  // The same offsets as DrawOverlay, so the corner matches the drawn icon: a 16x16 icon in a
  // 120x100 cell gives (99, 80).
  return {FWidth - icon.Width() - kOverlayRight, FHeight - icon.Height() - kOverlayBottom};
}

void TThumbnailViewer::Delete() {
  if (FOptions.OnDelete) FOptions.OnDelete(*this);
}

void TThumbnailViewer::SetPosition(int left, int top) {
  FLeft = left;
  FTop = top;
}

void TThumbnailViewer::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
  Repaint();
}

void TThumbnailViewer::SetVisible(bool visible) { FVisible = visible; }

bool TThumbnailViewer::OnScreen() const {
  return FBox != nullptr && FVisible && FBox->Shows(BoundsRect());
}

void TThumbnailViewer::SetPhotoDate(platform::TDateTime date) {
  FPhotoDate = date;
  FPhotoDateSet = true;
}

void TThumbnailViewer::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(*this);
  Repaint();
}

void TThumbnailViewer::AssignTo(TThumbnailViewer& other) const {
  // The decoded picture is not copied: the other viewer gets the size for its layout and needs its
  // own decode of the file. Its own caption stays unless it was empty.
  other.FSourceWidth = FSourceWidth;
  other.FSourceHeight = FSourceHeight;
  other.SetSize(FWidth, FHeight);
  other.SetFileName(FFileName);
  other.SetSelected(FSelected);
  other.FDecoded.reset();
  other.DropTicket();
  other.DropComposed();
}

}  // namespace sources
