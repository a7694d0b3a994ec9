/*
 * Turns each file handed over by the load into a hidden viewer at the end of the family's list. It
 * works on the main thread, where TLoadFolder calls ProcessFile, and writes straight into the list
 * it was given by reference, which must outlive the load.
 */
#include "sources/loading/process_folder_thumbs.h"

#include <filesystem>

#include "sources/loading/file_signature.h"

namespace sources {

namespace fs = std::filesystem;

TProcessFolderThumbs::TProcessFolderThumbs(TLoadRequest request, TCallbacks callbacks,
                                           TViewerClass viewerClass, const TThumbnailBox* box,
                                           TViewerList& viewers)
    : TLoadFolder(std::move(request), std::move(callbacks)),
      FViewerClass(std::move(viewerClass)),
      FBox(box),
      FViewers(viewers) {}

void TProcessFolderThumbs::ProcessFile(const std::string& file) {
  std::error_code error;
  // A file list is not checked beforehand, so a vanished file or a folder is dropped here.
  if (!fs::is_regular_file(file, error)) return;
  const std::string& signature = Request().Signature;
  if (!signature.empty() && !FileCarriesSignature(file, signature)) return;
  try {
    std::unique_ptr<TThumbnailViewer> viewer = FViewerClass(Request().Options);
    viewer->SetVisible(false);
    viewer->SetScrollBox(FBox);
    // The index is the position the viewer is about to take: 3 when three are already there.
    viewer->SetIndex(static_cast<int>(FViewers.size()));
    viewer->AssignFile(file);
    FViewers.push_back(std::move(viewer));
  } catch (const std::exception&) {
    // a file that cannot become a viewer is skipped
  }
}

}  // namespace sources
