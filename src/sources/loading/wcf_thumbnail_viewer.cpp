/*
 * Supplies the factory base with a loader that fills this factory's own viewer list, using the
 * viewer class and scroll box held here.
 */
#include "sources/loading/wcf_thumbnail_viewer.h"

#include <stdexcept>

#include "sources/loading/process_folder_thumbs.h"

namespace sources {

TWCFThumbnailViewer::TWCFThumbnailViewer(TThumbnailLoader* owner, const TThumbnailBox* box)
    : TWinControlFactoria(owner), FBox(box) {}

std::unique_ptr<TLoadFolder> TWCFThumbnailViewer::CreateLoader(TLoadRequest request,
                                                               TLoadFolder::TCallbacks callbacks) {
  // Checked before the loader exists, so a missing class is raised to the caller instead of
  // failing for each file on the worker.
  if (!FViewerClass) throw std::logic_error("Has d\xC2\xB4 assignar FClasse");
  return std::make_unique<TProcessFolderThumbs>(std::move(request), std::move(callbacks),
                                                FViewerClass, FBox, Viewers());
}

}  // namespace sources
