/*
 * Fills a page from a template package, either as a drop or by a direct call to ApplyToPage. Both
 * ways first tell the page which side of the fold is meant and then go through Apply, which lends
 * this object's handlers to the shared persistence manager. A drop does all its work in
 * PrepareTarget, as nothing is imported or inserted afterwards.
 */
#include "sources/drag/do_page_template.h"

#include <typeinfo>

#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "packages/resource_package.h"
#include "sources/drag/drop_mask.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

// Puts the manager's handlers back when the apply ends, also on failure.
class THandlersScope {
 public:
  // The handlers are copied from the source, which keeps its own, while the manager's former ones
  // are held here until the destructor.
  THandlersScope(persist::TPersistManager& manager, const TDOPageTemplate& source)
      : FManager(manager),
        FMessage(std::exchange(manager.OnMessage, source.OnMessage)),
        FQuestion(std::exchange(manager.onLessBitmapShapes, source.onLessBitmapShapes)) {}
  ~THandlersScope() {
    FManager.OnMessage = std::move(FMessage);
    FManager.onLessBitmapShapes = std::move(FQuestion);
  }
  THandlersScope(const THandlersScope&) = delete;
  THandlersScope& operator=(const THandlersScope&) = delete;

 private:
  persist::TPersistManager& FManager;
  persist::TPersistManager::TMessageEvent FMessage;
  persist::TPersistManager::TQuestionEvent FQuestion;
};

// Compares the exact type, so shapes of classes derived from the photo frame do not count.
bool IsPhotoFrame(const engine::TdtpShape* shape) {
  return shape && typeid(*shape) == typeid(album::TBitmapShape);
}

}  // namespace

TDOPageTemplate::TDOPageTemplate(const TViewerOptions& options) : TDragObject2(options) {}

// "designs/thumbs/a.b.jpg" gives "designs/a.b" with the package extension added.
fs::path TDOPageTemplate::TemplateFileOf(const fs::path& thumbnail) {
  // The stem is taken whole: a name with dots keeps them.
  return thumbnail.parent_path().parent_path() /
         (thumbnail.stem().string() + packages::TNVB::GetExt());
}

bool TDOPageTemplate::AcceptsDrop(uint16_t dropMask, const album::TPage&) const {
  return HasDropBit(dropMask, album::dkPageTemplate);
}

void TDOPageTemplate::PrepareTarget() {
  album::TPage& page = CurrentPage();
  const platform::TFloatPoint at =
      AlbumDocument().ClientToDoc({static_cast<float>(DropX()), static_cast<float>(DropY())});
  // The fold side is measured from the page's left edge: a drop at 130 on a page starting at 100
  // passes 30.
  page.SetFoldSide(at.X - page.DocLeft());
  Apply(page, TemplateFileOf(TDragObject2::FileName()), true, nullptr);
}

void TDOPageTemplate::ApplyToPage(bool firstSide, std::vector<album::TBitmapShape*>& frames,
                                  bool ask, album::TPage& page) {
  // A spread's first half lies left of its fold, the second right of it.
  page.SetFoldSide(firstSide ? 0.0f : page.DocWidth());
  std::vector<engine::TdtpShape*> created;
  Apply(page, TDragObject2::FileName(), ask, &created);
  // Frames are appended in creation order; entries the caller already had in the list stay.
  for (engine::TdtpShape* shape : created)
    if (IsPhotoFrame(shape)) frames.push_back(static_cast<album::TBitmapShape*>(shape));
}

void TDOPageTemplate::Apply(album::TPage& page, const fs::path& package, bool ask,
                            std::vector<engine::TdtpShape*>* created) {
  persist::TPersistManager& manager = persist::TPersistManager::GetInstance();
  const THandlersScope handlers(manager, *this);
  try {
    manager.ApplyTemplate(page, package, ask, created);
  } catch (const std::exception& e) {
    throw persist::EPersistError(std::string(kApplyError) + e.what());
  }
}

}  // namespace sources
