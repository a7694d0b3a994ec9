/*
 * Turns a chosen package into its product data and a sorted list of page pictures. Select resets
 * the shared FSelected, ReadPackage has the manager extract the thumbnails for the file's kind and
 * records the ids, and PagePictures lists the folder that came out. Standard exceptions on that
 * path become an EProjectPreviewError carrying a text for the user. Selected() can still be read
 * after such a failure.
 */
#include "shell/projects/project_selection.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "packages/package.h"
#include "persist/page_thumb_order.h"
#include "persist/persist_manager.h"
#include "platform/name_case.h"
#include "shell/projects/project_file_filter.h"
#include "shell/projects/project_preview_error.h"

namespace shell {

namespace fs = std::filesystem;

std::vector<fs::path> TProjectSelection::Select(const fs::path& file) {
  // Reset before reading, so a failure cannot leave the previous package's ids behind; the path is
  // set next and survives the throw.
  FSelected = {};
  FSelected.File = file;
  const TProjectKind kind = TProjectFileFilter::KindOf(file);
  const bool album = kind == TProjectKind::Archive || kind == TProjectKind::Compiled;
  try {
    return PagePictures(ReadPackage(file));
  } catch (const std::exception& error) {
    // For album packages the user sees the cause under the damaged-package text; other kinds get a
    // fixed text without it.
    if (album) {
      packages::TPackage::MailLog(std::string("unzipThumbsNVB:") + error.what());
      throw EProjectPreviewError(std::string(kDamagedPackage) + "\r\n" + kErrorLabel +
                                 error.what());
    }
    // Logged when the product or collection is missing, which includes a read that failed before
    // filling them. A failure after both are known shows the text without a log entry.
    if (FSelected.ProductId.empty() || FSelected.Collection.empty())
      packages::TPackage::MailLog(std::string("unzipThumbsNVC:") + error.what() + "," +
                                  FSelected.ProductId + "," + FSelected.Collection);
    throw EProjectPreviewError(kNoThumbnails);
  }
}

fs::path TProjectSelection::ReadPackage(const fs::path& file) {
  switch (TProjectFileFilter::KindOf(file)) {
    case TProjectKind::Archive: {
      const persist::TResourcePackageThumbs read = FManager.ExtractResourcePackageThumbs(file);
      FSelected.ProductId = read.Info.Prod;
      FSelected.Collection = read.Info.Collection;
      return read.ThumbsFolder;
    }
    case TProjectKind::Compiled: {
      const persist::TCompiledPackageThumbs read =
          FManager.ExtractCompiledResourcePackageThumbs(file);
      FSelected.ProductId = read.Info.ProductId;
      FSelected.Collection = read.Info.Collection;
      return read.ThumbsFolder;
    }
    case TProjectKind::Legacy: {
      const persist::TProjectThumbs read = FManager.ExtractLegacyProjectThumbs(file);
      FSelected.ProductId = read.Product;
      FSelected.Collection = read.Collection;
      return read.ThumbsFolder;
    }
    case TProjectKind::Store: {
      const persist::TProjectThumbs read = FManager.ExtractProjectThumbs(file);
      FSelected.ProductId = read.Product;
      FSelected.Collection = read.Collection;
      // The other kinds leave this at the value the reset gave it.
      FSelected.ExtendedCover = read.ExtendedCover;
      return read.ThumbsFolder;
    }
    case TProjectKind::None:
      break;
  }
  // Select catches this one too: the wording goes to the log, while the user is told that there
  // are no thumbnails.
  throw EProjectPreviewError("no es un proyecto: " + file.string());
}

std::vector<fs::path> TProjectSelection::PagePictures(const fs::path& folder) const {
  std::vector<fs::path> pictures;
  std::error_code error;
  // A folder that cannot be opened gives an empty list, so Select then returns no pictures and
  // raises nothing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string extension = platform::FoldNameCase(it->path().extension().string());
    // Known extensions need their leading dot, because extension() gives ".jpg" for "1.jpg". Both
    // sides are folded before they are compared.
    const bool picture = std::any_of(
        FPictureExtensions.begin(), FPictureExtensions.end(),
        [&](const std::string& known) { return platform::FoldNameCase(known) == extension; });
    std::error_code kindError;
    if (picture && it->is_regular_file(kindError)) pictures.push_back(it->path());
  }
  // The directory iterator promises no order, so the page order comes from this sort.
  persist::TPageThumbOrder::Sort(pictures);
  return pictures;
}

}  // namespace shell
