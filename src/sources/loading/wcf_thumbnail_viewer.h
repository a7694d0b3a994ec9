#pragma once

#include "sources/loading/win_control_factoria.h"
#include "sources/thumbs/viewer_options.h"

namespace sources {

class TThumbnailBox;

// The factory of thumbnail viewers of one class in one scroll box.
class TWCFThumbnailViewer : public TWinControlFactoria {
 public:
  TWCFThumbnailViewer(TThumbnailLoader* owner, const TThumbnailBox* box);

  void SetViewerClass(TViewerClass viewerClass) { FViewerClass = std::move(viewerClass); }
  const TViewerClass& ViewerClass() const { return FViewerClass; }
  const TThumbnailBox* ScrollBox() const { return FBox; }

 protected:
  // Raises std::logic_error "Has d´ assignar FClasse" without a viewer class.
  std::unique_ptr<TLoadFolder> CreateLoader(TLoadRequest request,
                                            TLoadFolder::TCallbacks callbacks) override;

 private:
  const TThumbnailBox* FBox;
  TViewerClass FViewerClass;
};

}  // namespace sources
