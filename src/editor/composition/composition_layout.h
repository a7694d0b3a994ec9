#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "album/filling/auto_fill_options.h"
#include "editor/composition/plan_pages.h"
#include "foundation/util/worker_pool.h"

namespace album {
class TDocument;
}

namespace editor {

class TCoverPicker;

// A pass that stopped when asked to (TCompositionLayout::Stop).
class TPassStopped : public std::runtime_error {
 public:
  TPassStopped() : std::runtime_error("stopped") {}
};

// The automatic composition's two fills of the album: the quick pass, laid out with the
// photos' 250-pixel thumbnails saved as preview copies, at each choice of a page count, and the
// full load, which puts each full photo into the frame the last pass chose for it. The
// thumbnails, the copies and the imports into the album's working folder are made on one worker
// per core; the album is laid out as one worker would lay it.
class TCompositionLayout {
 public:
  static constexpr const char* kPerPage = " imágenes por página";  // IDS_14

  // The photos over all pages as the page-count step shows them: "##0.00" and IDS_14.
  static std::string PhotosPerPageText(int photos, int pageCount);
  // "autofill" in the package temporary folder.
  static std::filesystem::path DefaultPreviewFolder();

  TCompositionLayout(album::TDocument& document, std::filesystem::path previewFolder,
                     unsigned workers = foundation::TWorkerPool::DefaultWorkers());

  // One quick pass: the old preview copies go, the photos are planned over pageCount pages,
  // every record gets its copy ("<n>B.bmp", made from the thumbnail when missing) and the album
  // is filled from them. options brings the wizard's colours, background, title and progress;
  // the page count, the plans and the preview switch are the pass's own.
  void LayoutAlbum(TChosenPhotos& photos, int pageCount, album::TAutoFillOptions options);
  // The full photos: the cover pickers' files first, then every record's photo into its
  // frame; progress gets each plan's position in the list before its photos load.
  void LoadFullPhotos(const std::vector<const TCoverPicker*>& coverPickers,
                      const std::function<void(int plan)>& progress);

  const TPagePlans& Plans() const { return FPlans; }
  void FreePlans() { FPlans.clear(); }
  const std::filesystem::path& PreviewFolder() const { return FPreviewFolder; }

  // Called on the pass's thread while it waits for its workers (about every 50 ms) and before
  // each page or plan: the window serves its messages there. A pass stops with TPassStopped
  // at the first of those points after Stop, its workers idle; the album stays as far as it
  // got. The next pass runs again.
  std::function<void()> OnWait;
  void Stop() { FStopping = true; }

 private:
  void DeletePreviewCopies() const;
  void MakePreviewCopies(TChosenPhotos& photos);
  void ImportAhead(const std::vector<std::string>& files, bool convert);
  // Serves OnWait until the workers are idle.
  void WaitForWorkers();
  void Served();
  std::function<void(int, int)> ServedProgress(std::function<void(int, int)> progress);

  album::TDocument& FDocument;
  std::filesystem::path FPreviewFolder;
  TPagePlans FPlans;
  std::atomic<bool> FStopping = false;
  foundation::TWorkerPool FPool;
};

}  // namespace editor
