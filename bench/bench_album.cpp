/*
 * Builds a document from one double cover and three double pages, setting the default page size
 * before the first page is added and opening the working folder last.
 */
#include "bench_album.h"

#include "album/document/document.h"
#include "album/document/double_tapa.h"

namespace bench {

std::unique_ptr<album::TDocument> CompositionAlbum(const std::filesystem::path& workDir) {
  auto document = std::make_unique<album::TDocument>();
  document->SetDefaultPageWidth(600);
  document->SetDefaultPageHeight(300);
  document->AddPage(std::make_unique<album::TDoubleTapa>());
  for (int i = 0; i < 3; ++i) document->AddPage(std::make_unique<album::TDoublePage>());
  document->OpenWorkDir(workDir);
  return document;
}

}  // namespace bench
