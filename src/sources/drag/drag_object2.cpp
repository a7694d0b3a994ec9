/*
 * Carries out a drop on an album page as a fixed chain whose steps the derived kinds replace. The
 * target is settled first, then the file is imported and its working name applied to that target.
 * A shape made for the drop stays owned by the drag object until InsertShape gives it to the
 * document. A document must be set before the drop, or it fails.
 */
#include "sources/drag/drag_object2.h"

#include <utility>

#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/effects/effects_manager.h"
#include "album/effects/shadow.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/forma_shape.h"

namespace sources {

namespace {

// One sink is shared by all drag objects; being a local static, it is built at first use.
TDragObject2::TMessageSink& MessageSink() {
  static TDragObject2::TMessageSink sink;
  return sink;
}

// Runs a drop step; any failure reaches the caller with the drop's own prefix.
template <typename TStep>
void RunStep(TStep step) {
  // Only exceptions derived from std::exception get the prefix; others pass through unchanged.
  try {
    step();
  } catch (const std::exception& e) {
    throw TEDoDrop(std::string(TDragObject2::kDropError) + e.what());
  }
}

// The picture of a dropped photo or clipart always carries a shadow, switched off until the user
// turns it on; adding it is part of the drop, not a step of its own to undo.
void AddDisabledShadow(album::TBitmapShape& frame) {
  // A frame that already has a shadow keeps it as it is, so repeated drops never stack a second
  // one.
  if (frame.FindEffectByName(album::TShadow::kClassName)) return;
  const album::TSwitchScope bypass([&](bool on) { frame.SetBypassUndo(on); }, frame.BypassUndo(),
                                   true);
  auto shadow = std::make_unique<album::TShadow>();
  shadow->SetEnabled(false);
  album::TEffectsManager::AddEffectToShape(frame, std::move(shadow));
}

}  // namespace

TDragObject2::TDragObject2(const TViewerOptions& options) : TDragObject1(options) {
  SetVisible(false);
  SetSize(CellWidth(), CellHeight());
}

TDragObject2::~TDragObject2() = default;

TDragObject2::TMessageSink TDragObject2::SetMessageSink(TMessageSink sink) {
  return std::exchange(MessageSink(), std::move(sink));
}

void TDragObject2::ShowMessage(const std::string& text) {
  if (MessageSink()) MessageSink()(text);
}

album::TDocument& TDragObject2::AlbumDocument() const {
  if (!FDocument) throw std::logic_error("the drag object has no document");
  return *FDocument;
}

album::TPage& TDragObject2::CurrentPage() const {
  album::TPage* page = AlbumDocument().GetCurrentPage();
  if (!page) throw std::logic_error("the document has no current page");
  return *page;
}

void TDragObject2::DoDrop(int x, int y) {
  FDropX = x;
  FDropY = y;
  // A thumbnail can be dropped more than once, so the target of the last drop must not reach this
  // one.
  ResetTarget();
  RunStep([this] {
    FindTarget();
    PrepareTarget();
  });
  // Inserting comes after loading, so an import that throws leaves no new shape on the page.
  RunStep([this] {
    LoadItem();
    InsertShape();
    TDragObject1::DoDrop();
  });
}

void TDragObject2::ResetTarget() {
  FTargetMode = TTargetMode::tmNew;
  FTargetIndex = -1;
  FTarget = nullptr;
  FNewTarget.reset();
}

void TDragObject2::FindTarget() {
  if (!TargetsFrameUnderPoint()) return;
  const int index = AlbumDocument().PhotoFrameAt(FDropX, FDropY);
  if (index < 0) return;
  album::TPage& page = CurrentPage();
  // A hit on a page background counts as free page space: the mode stays tmNew and the index -1.
  if (page.IndexOfBackground(page.GetShapes(index))) return;
  FTargetMode = TTargetMode::tmExisting;
  FTargetIndex = index;
}

album::TBitmapShape* TDragObject2::FrameAtTarget() const {
  if (FTargetIndex < 0) return nullptr;
  // The cast also gives nullptr when the shape at the index is of another type.
  return dynamic_cast<album::TBitmapShape*>(CurrentPage().GetShapes(FTargetIndex));
}

void TDragObject2::SetNewTarget(std::unique_ptr<engine::TdtpShape> shape) {
  FNewTarget = std::move(shape);
  FTarget = FNewTarget.get();
}

void TDragObject2::LoadItem() {
  FWorkingName.clear();
  const album::TDocument::TImportedImage image =
      AlbumDocument().ImportImageFile(FileName(), ConvertsOnImport(), FPhotoFlag);
  FWorkingName = image.WorkingPath;
  FItemSourceSize = {image.SourceWidth, image.SourceHeight};
  if (!image.ErrorText.empty()) {
    ShowMessage(image.ErrorText);
    return;
  }
  ApplyItem();
}

void TDragObject2::InsertShape() {
  // Nothing is owned here when the drop changes a shape already on the page.
  if (!FNewTarget) return;
  // The page owns the shape from here on; the target stays pointed at it.
  AlbumDocument().AddShape(std::move(FNewTarget));
}

void TDragObject2::ApplyItem() {
  // A null target fails both casts, so nothing is applied.
  if (auto* frame = dynamic_cast<album::TBitmapShape*>(FTarget)) {
    frame->SetFileName(FWorkingName);
    frame->SetFileNameSrc(FWorkingName);
    AddDisabledShadow(*frame);
  } else if (auto* forma = dynamic_cast<album::TFormaShape*>(FTarget)) {
    forma->SetFileName(FWorkingName);
  }
}

}  // namespace sources
