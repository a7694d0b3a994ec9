#include "sources/drag/do_bitmap_shape.h"

#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "foundation/soap/http_get.h"
#include "platform/safe_file.h"
#include "sources/drag/drop_mask.h"

namespace sources {

namespace {

constexpr int kNoZone = -1;
constexpr int kNewFrameZone = -2;
// A new frame is this fraction of the page in width and in height.
constexpr float kNewFrameShare = 5;

}  // namespace

TDOBitmapShape::TDOBitmapShape(const TViewerOptions& options) : TDragObject2(options) {
  SetPhotoFlag(true);
}

void TDOBitmapShape::SetWebPhoto(const std::string& address) {
  FWebPhoto = true;
  FPhotoAddress = address;
  FDownloaded = false;
}

bool TDOBitmapShape::AcceptsDrop(uint16_t dropMask, const album::TPage&) const {
  return HasDropBit(dropMask, album::dkPhoto);
}

void TDOBitmapShape::PrepareTarget() {
  FFillEmpty = false;
  FNewFrameWanted = false;
  const uint16_t mask = AlbumDocument().AcceptedDropKinds();
  if (TargetMode() == TTargetMode::tmNew) {
    // The new frame is made once the photo is in the album, so a failed import adds none.
    if (HasDropBit(mask, album::dkBackground))
      SetTarget(CurrentPage().GetBackground(0));
    else
      FNewFrameWanted = HasDropBit(mask, kNewFrameDropBit);
    return;
  }
  // A frame under the point is the target whatever the mask says about free page space.
  album::TBitmapShape* frame = FrameAtTarget();
  SetTarget(frame);
  FFillEmpty = frame && frame->GetEmpty();
}

void TDOBitmapShape::LoadItem() {
  if (FWebPhoto && !FDownloaded) DownloadWebPhoto();
  TDragObject2::LoadItem();
}

// The photo replaces the cached thumbnail in the viewer's own file only once it arrived whole;
// the address never names the file.
void TDOBitmapShape::DownloadWebPhoto() {
  const std::string photo = foundation::HttpGet(FPhotoAddress, FWebLimits.ConnectTimeoutMs,
                                                FWebLimits.ReceiveTimeoutMs, FWebLimits.MaxBytes);
  platform::SafeSaveFile(FileName(), photo);
  FDownloaded = true;
  AssignFile(FileName());
}

void TDOBitmapShape::ApplyItem() {
  if (TargetMode() == TTargetMode::tmExisting) {
    auto* frame = static_cast<album::TBitmapShape*>(TargetShape());
    if (!frame) return;
    frame->SetSrcDimensions(ItemSourceSize().X, ItemSourceSize().Y);
    TDragObject2::ApplyItem();
    frame->SetIsResource(false);
    return;
  }
  if (FNewFrameWanted) return PlaceNewFrame();
  ApplyToNewPlace();
}

void TDOBitmapShape::ApplyToNewPlace() {
  const int zone = CurrentPage().DropBackgroundZone(WorkingName(), DropX(), DropY(), FZoneChooser);
  if (zone == kNoZone) return;
  if (zone == kNewFrameZone) return PlaceNewFrame();
  SetTarget(CurrentPage().SetBackgroundImage(zone, WorkingName(), WorkingName(), false,
                                             ItemSourceSize(), false));
}

album::TBitmapShape* TDOBitmapShape::NewFrameAtDropPoint() {
  album::TDocument& document = AlbumDocument();
  album::TPage& page = CurrentPage();
  std::unique_ptr<album::TBitmapShape> created = document.NewPhotoFrame(false);
  album::TBitmapShape* frame = created.get();
  document.AddShape(std::move(created));
  const platform::TFloatPoint at =
      document.ClientToDoc({static_cast<float>(DropX()), static_cast<float>(DropY())});
  const album::TSwitchScope bypass([&](bool on) { frame->SetBypassUndo(on); }, frame->BypassUndo(),
                                   true);
  frame->SetDocBounds(at.X, at.Y, page.DocWidth() / kNewFrameShare,
                      page.DocHeight() / kNewFrameShare);
  return frame;
}

void TDOBitmapShape::PlaceNewFrame() {
  album::TBitmapShape* frame = NewFrameAtDropPoint();
  SetTarget(frame);
  album::TDocument& document = AlbumDocument();
  int width = 0, height = 0;
  document.GetPictureSize(WorkingName(), width, height);
  frame->SetSrcDimensions(static_cast<float>(width), static_cast<float>(height));
  TDragObject2::ApplyItem();
  document.SelectShape(frame->GetIndex(), true);
}

}  // namespace sources
