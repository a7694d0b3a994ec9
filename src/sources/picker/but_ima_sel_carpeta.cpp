/*
 * Lays out and paints the folder picker's preview tiles. A picture arrives either from Paint,
 * which decodes on the spot, or through TakeDecode from a decoder run elsewhere; both end in
 * Accept, which stores it, and Compose then draws it centred in the box. Whether FPicture is set
 * is the one sign that decoding is done, so an unreadable file gets a placeholder picture instead
 * of none.
 */
#include "sources/picker/but_ima_sel_carpeta.h"

#include <algorithm>
#include <filesystem>

#include "foundation/images/image_files.h"
#include "platform/delphi_math.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace sources {

namespace {

constexpr int kColumnWidth = 120;
constexpr int kColumnStep = 123;
constexpr int kRowStep = 103;
constexpr int kMargin = 3;
constexpr int kThumbnailSide = 250;

int Rounded(double value) { return static_cast<int>(platform::DelphiRound(value)); }

// Rectangles exclude their right and bottom edges, so each of these is one pixel thick and lies
// inside the box.
void FrameBox(platform::TBitmap32& box) {
  const int w = box.Width();
  const int h = box.Height();
  box.FillRectS({0, 0, w, 1}, platform::clBlack32);
  box.FillRectS({0, h - 1, w, h}, platform::clBlack32);
  box.FillRectS({0, 0, 1, h}, platform::clBlack32);
  box.FillRectS({w - 1, 0, w, h}, platform::clBlack32);
}

}  // namespace

TButImaSelCarpeta::TButImaSelCarpeta(std::string path) : FPath(std::move(path)) {}

std::string TButImaSelCarpeta::Caption() const {
  return std::filesystem::path(FPath).filename().string();
}

platform::TPoint TButImaSelCarpeta::Placement(int n, int boxWidth, int scrollY, bool ownScrollBar) {
  // At least one column, or a narrow box would divide by zero below. A box 500 wide has 500 / 120
  // = 4 columns, so tile 5 goes to column 1 of row 1, at left 126 and top 106 before scrolling.
  const int columns = std::max(1, boxWidth / kColumnWidth);
  const int top = (n / columns) * kRowStep + kMargin;
  return {(n % columns) * kColumnStep + kMargin, ownScrollBar ? top - scrollY : top};
}

// Fills the longer side first and falls back to the other when that overflows: 4000 x 3000 in 110
// x 80 would be over 80 high, so it becomes 107 x 80. Neither side of the picture may be zero;
// Decode marks such pictures unreadable.
platform::TPoint TButImaSelCarpeta::FitSize(int width, int height, int boxWidth, int boxHeight) {
  const double aspect = static_cast<double>(height) / width;
  if (width > height) {
    const int fittedHeight = Rounded(boxWidth * aspect);
    if (fittedHeight <= boxHeight) return {boxWidth, fittedHeight};
    return {Rounded(boxHeight / aspect), boxHeight};
  }
  const int fittedWidth = Rounded(boxHeight / aspect);
  if (fittedWidth <= boxWidth) return {fittedWidth, boxHeight};
  return {boxWidth, Rounded(boxWidth * aspect)};
}

TThumbnailDecode TButImaSelCarpeta::Decode(const std::string& path) {
  TThumbnailDecode decode;
  try {
    decode.Picture = foundation::LoadFileThumbnail32(path, decode.SourceWidth, decode.SourceHeight);
  } catch (const std::exception&) {
    decode.Picture.reset();
  }
  decode.Unreadable = !decode.Picture || decode.Picture->Width() == 0 ||
                      decode.Picture->Height() == 0 || decode.SourceWidth == 0 ||
                      decode.SourceHeight == 0;
  return decode;
}

std::function<TThumbnailDecode()> TButImaSelCarpeta::Decoder() const {
  // Captures a copy of the path and not the tile, so the decoder can still run after the tile is
  // gone.
  return [path = FPath] { return Decode(path); };
}

void TButImaSelCarpeta::Accept(TThumbnailDecode decode) {
  DropTicket();
  FFailed = decode.Unreadable;
  FPicture = std::move(decode.Picture);
  if (FFailed) {
    FPicture = std::make_unique<platform::TBitmap32>();
    FPicture->SetSize(10, 10);
    FPicture->Clear(platform::clWhite32);
  }
}

void TButImaSelCarpeta::TakeDecode(TThumbnailDecode decode) {
  Accept(std::move(decode));
  if (OnDecoded) OnDecoded();
}

const platform::TBitmap32& TButImaSelCarpeta::Paint() {
  // Read before Accept, which always leaves a picture and so would make the answer false.
  const bool first = NeedsDecode();
  if (first) Accept(Decode(FPath));
  return Compose(!(first && FFailed));
}

const platform::TBitmap32& TButImaSelCarpeta::PaintDecoded() { return Compose(!NeedsDecode()); }

// Asking for the picture requires FPicture to be set. The box is redrawn on each call, so the
// returned reference shows the latest composition and lives as long as the tile.
const platform::TBitmap32& TButImaSelCarpeta::Compose(bool withPicture) {
  FBox.SetSize(kBoxWidth, kBoxHeight);
  FBox.Clear(kTileColour);
  if (withPicture) {
    const platform::TPoint size =
        FitSize(FPicture->Width(), FPicture->Height(), kBoxWidth, kBoxHeight);
    const int left = (kBoxWidth - size.X) / 2;
    const int top = (kBoxHeight - size.Y) / 2;
    const platform::TRect target{left, top, left + size.X, top + size.Y};
    platform::StretchTransfer(FBox, target, FBox.BoundsRect(), *FPicture, FPicture->BoundsRect(),
                              platform::TLinearResampler(), platform::dmOpaque);
  }
  // Drawn last, because a fitted picture reaches at least two edges of the box and would cover the
  // frame.
  FrameBox(FBox);
  return FBox;
}

}  // namespace sources
