#pragma once

#include <cstddef>
#include <string>

#include "album/document/page.h"
#include "sources/drag/drag_object2.h"

namespace sources {

// A user's photo (image explorer, photo lists, map snapshots, web photo search): dropped on a
// photo frame it becomes that frame's photo; on free page space it becomes the picture of a
// background zone or, as the drop mask and the zone chooser say, a new photo frame.
//
// A web photo's viewer shows the feed's thumbnail from a cache file of ours; its first drop
// fetches the photo from its address (time-out and size cap) and replaces that file with it.
class TDOBitmapShape : public TDragObject2 {
 public:
  // A web photo larger than this is refused.
  static constexpr size_t kMaxWebPhotoBytes = size_t{64} << 20;
  static constexpr int kConnectTimeoutMs = 10000;
  static constexpr int kReceiveTimeoutMs = 60000;
  // How long a web photo may take and how large it may be; past either the drop fails.
  struct TWebLimits {
    int ConnectTimeoutMs = kConnectTimeoutMs;
    int ReceiveTimeoutMs = kReceiveTimeoutMs;
    size_t MaxBytes = kMaxWebPhotoBytes;
  };

  explicit TDOBitmapShape(const TViewerOptions& options);
  TKind Kind() const override { return TKind::Photo; }

  // The drop fills a frame that showed no photo yet.
  bool FillEmpty() const { return FFillEmpty; }
  // Asked for the zone where the page cannot tell: a zone, -1 for none, -2 for a new frame.
  void SetZoneChooser(album::TPage::TZoneRoutine chooser) { FZoneChooser = std::move(chooser); }
  const album::TPage::TZoneRoutine& ZoneChooser() const { return FZoneChooser; }

  // Makes the viewer a web photo fetched from address at its first drop into the viewer's
  // own file (set with SetFileName), which holds the thumbnail until then.
  void SetWebPhoto(const std::string& address);
  bool WebPhoto() const { return FWebPhoto; }
  const std::string& PhotoAddress() const { return FPhotoAddress; }
  bool Downloaded() const { return FDownloaded; }
  void SetWebLimits(const TWebLimits& limits) { FWebLimits = limits; }

 protected:
  void PrepareTarget() override;
  void LoadItem() override;
  void ApplyItem() override;
  bool AcceptsDrop(uint16_t dropMask, const album::TPage& page) const override;

 private:
  void DownloadWebPhoto();
  void ApplyToNewPlace();
  // An empty frame a fifth of the page in width and height at the drop point, on the page.
  album::TBitmapShape* NewFrameAtDropPoint();
  // A new frame showing the photo becomes the target and the selection.
  void PlaceNewFrame();

  bool FFillEmpty = false;
  bool FNewFrameWanted = false;
  album::TPage::TZoneRoutine FZoneChooser;
  bool FWebPhoto = false;
  std::string FPhotoAddress;
  bool FDownloaded = false;
  TWebLimits FWebLimits;
};

}  // namespace sources
