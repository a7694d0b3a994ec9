#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "album/interaction/drag_source.h"
#include "platform/geometry.h"
#include "sources/thumbs/drag_object1.h"

namespace engine {
class TdtpShape;
}

namespace album {
class TBitmapShape;
}

namespace sources {

// A drop that failed: "El objecto no pudo ser arrastrado:" followed by the cause.
class TEDoDrop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A thumbnail that knows what its item becomes on an album page. The album document sets the
// document and calls Drop inside its undo group; the drop runs the same steps for every kind:
// find the target under the point, PrepareTarget, LoadItem (the import, then ApplyItem) and
// InsertShape, then the thumbnail is marked used. Each kind fills in the steps it needs.
class TDragObject2 : public TDragObject1, public album::IDragItem {
 public:
  static constexpr const char* kDropError = "El objecto no pudo ser arrastrado:";
  // Whether the drop lands on the photo frame under the point or on something new.
  enum class TTargetMode : uint8_t { tmExisting = 0, tmNew = 1 };
  // Shows a text to the user in a plain message box.
  using TMessageSink = std::function<void(const std::string& text)>;

  explicit TDragObject2(const TViewerOptions& options);
  ~TDragObject2() override;

  // album::IDragItem
  bool AcceptsKinds(uint16_t kinds, const album::TPage& page) const override {
    return AcceptsDrop(kinds, page);
  }
  void SetDocument(album::TDocument* document) override { FDocument = document; }
  void Drop(int x, int y) override { DoDrop(x, y); }

  // The drop at the client point of the document control; raises TEDoDrop.
  void DoDrop(int x, int y);
  using TDragObject1::DoDrop;

  album::TDocument* Document() const { return FDocument; }
  int DropX() const { return FDropX; }
  int DropY() const { return FDropY; }
  TTargetMode TargetMode() const { return FTargetMode; }
  // The target frame's index on the current page, -1 when none.
  int TargetIndex() const { return FTargetIndex; }
  // The shape that receives the item; nullptr until prepared.
  engine::TdtpShape* TargetShape() const { return FTarget; }
  // The item's name in the album's working folder, from the import.
  const std::string& WorkingName() const { return FWorkingName; }
  // The imported picture's size in pixels.
  platform::TFloatPoint ItemSourceSize() const { return FItemSourceSize; }
  // Passed to the import: the item gets a working name of its own.
  bool PhotoFlag() const { return FPhotoFlag; }

  // Where import errors are shown; the window taking the drop installs a message box. Returns
  // the sink it replaces.
  static TMessageSink SetMessageSink(TMessageSink sink);

 protected:
  virtual void ApplyItem();
  virtual void PrepareTarget() = 0;
  virtual void LoadItem();
  virtual void InsertShape();
  virtual bool AcceptsDrop(uint16_t dropMask, const album::TPage& page) const = 0;
  // Whether the import may re-encode the picture; false copies the file unchanged.
  virtual bool ConvertsOnImport() const { return true; }
  // Whether the photo frame under the point may be the target; false always makes a new one.
  virtual bool TargetsFrameUnderPoint() const { return true; }

  void SetPhotoFlag(bool value) { FPhotoFlag = value; }
  album::TDocument& AlbumDocument() const;
  album::TPage& CurrentPage() const;
  void SetTarget(engine::TdtpShape* shape) { FTarget = shape; }
  // A shape made for the drop becomes the target; InsertShape adds it to the page.
  void SetNewTarget(std::unique_ptr<engine::TdtpShape> shape);
  // The photo frame at the target index; nullptr without one.
  album::TBitmapShape* FrameAtTarget() const;
  static void ShowMessage(const std::string& text);

 private:
  void FindTarget();
  void ResetTarget();

  album::TDocument* FDocument = nullptr;
  int FDropX = 0;
  int FDropY = 0;
  TTargetMode FTargetMode = TTargetMode::tmNew;
  int FTargetIndex = -1;
  engine::TdtpShape* FTarget = nullptr;
  std::unique_ptr<engine::TdtpShape> FNewTarget;
  std::string FWorkingName;
  platform::TFloatPoint FItemSourceSize{0, 0};
  bool FPhotoFlag = false;
};

}  // namespace sources
