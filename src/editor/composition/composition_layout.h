#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "album/filling/auto_fill_options.h"
#include "editor/composition/plan_pages.h"

namespace album {
class TDocument;
}

namespace editor {

class TCoverPicker;

// The automatic composition's two fills of the album: the quick pass, laid out with the
// photos' 250-pixel thumbnails saved as preview copies, at each choice of a page count, and the
// full load, which puts each full photo into the frame the last pass chose for it.
class TCompositionLayout {
 public:
  static constexpr const char* kPerPage = " imágenes por página";  // IDS_14

  // The photos over all pages as the page-count step shows them: "##0.00" and IDS_14.
  static std::string PhotosPerPageText(int photos, int pageCount);
  // "autofill" in the package temporary folder.
  static std::filesystem::path DefaultPreviewFolder();

  TCompositionLayout(album::TDocument& document, std::filesystem::path previewFolder);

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

 private:
  void DeletePreviewCopies() const;
  void MakePreviewCopies(TChosenPhotos& photos);

  album::TDocument& FDocument;
  std::filesystem::path FPreviewFolder;
  TPagePlans FPlans;
};

}  // namespace editor
