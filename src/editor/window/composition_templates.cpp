/*
 * Answers the album's requests for a page template by turning an index entry or a given file into
 * a drag object over that album. Attach installs two handlers on the document: one chooses by
 * photo count through Pick, the other goes straight to Make with the file it is handed. Pick
 * narrows the index's list by the automatic flag and then by the preferred count, and draws one
 * entry at random from what is left.
 */
#include "editor/window/composition_templates.h"

#include <random>
#include <vector>

#include "album/document/document.h"
#include "packages/resource_package.h"
#include "packages/template_index.h"
#include "sources/drag/do_page_template.h"

namespace editor {
namespace {

constexpr int kDoublePages = 0;

// The templates that are not automatic are asked for only when the automatic list is empty, so the
// result never mixes the two.
std::vector<packages::TTemplateInfo> Candidates(packages::TIndex& index, int photos, bool spread) {
  std::vector<packages::TTemplateInfo> list;
  for (const bool useAuto : {true, false}) {
    if (spread)
      index.ListSection(list, kDoublePages, useAuto, photos);
    else
      index.ListSimples(list, useAuto, photos);
    if (!list.empty()) break;
  }
  return list;
}

}  // namespace

TCompositionTemplates::TCompositionTemplates(std::shared_ptr<packages::TIndex> index,
                                             std::filesystem::path templatesFolder, TRandom random)
    : FIndex(std::move(index)),
      FTemplatesFolder(std::move(templatesFolder)),
      FRandom(std::move(random)) {}

void TCompositionTemplates::Attach(album::TDocument& document,
                                   std::shared_ptr<packages::TIndex> index,
                                   const std::filesystem::path& templatesFolder) {
  // The request handler keeps its own copy of this object, which shares the index, so it still
  // works after Attach returns. The album is held as a bare pointer, since the handlers sit in
  // that same document.
  const TCompositionTemplates templates(std::move(index), templatesFolder);
  album::TDocument* album = &document;
  document.OnPlanTemplateRequest = [templates, album](int photos, int portraits,
                                                      std::unique_ptr<album::IPlanTemplate>& result,
                                                      bool spread) {
    result = templates.Pick(*album, photos, portraits, spread);
  };
  document.OnTemplateFileRequest = [album](const std::string& file,
                                           std::unique_ptr<album::IPlanTemplate>& result) {
    result = Make(*album, file);
  };
}

std::unique_ptr<album::IPlanTemplate> TCompositionTemplates::Pick(album::TDocument& document,
                                                                  int photos, int preferred,
                                                                  bool spread) const {
  const std::vector<packages::TTemplateInfo> candidates = Candidates(*FIndex, photos, spread);
  if (candidates.empty()) return nullptr;
  std::vector<const packages::TTemplateInfo*> chosen;
  for (const packages::TTemplateInfo& info : candidates)
    if (info.BShapeCounterV == preferred) chosen.push_back(&info);
  // Without an exact match every candidate takes part. With BShapeCounterV values 1, 2 and 2, a
  // preferred 2 leaves two entries to draw from, while a preferred 3 matches none and leaves all
  // three.
  if (chosen.empty())
    for (const packages::TTemplateInfo& info : candidates) chosen.push_back(&info);
  // FRandom must return an index below the count it is given; chosen cannot be empty here. Its
  // pointers refer into candidates, which therefore has to stay unchanged until the draw.
  const packages::TTemplateInfo& info = *chosen[FRandom(static_cast<int>(chosen.size()))];
  return Make(document, (FTemplatesFolder / (info.FileName + packages::TNVB::GetExt())).string());
}

std::unique_ptr<album::IPlanTemplate> TCompositionTemplates::Make(album::TDocument& document,
                                                                  const std::string& file) {
  auto made = std::make_unique<sources::TDOPageTemplate>(sources::TViewerOptions{});
  made->SetThumbnailFile(file);
  made->SetDocument(&document);
  return made;
}

int TCompositionTemplates::UniformRandom(int count) {
  // The engine is seeded once and shared by all calls. The distribution includes its upper bound,
  // hence count - 1, and needs a count of at least 1.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, count - 1)(engine);
}

}  // namespace editor
