#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace album {
class IPlanTemplate;
class TDocument;
}  // namespace album

namespace packages {
class TIndex;
}

namespace editor {

// The page templates the album's automatic fillings ask the editor for: for a plan of photos
// one of the template's own, for a recorded layout the one of its file. Each is a page-template
// drag object over the album.
class TCompositionTemplates {
 public:
  // A number from 0 to below count.
  using TRandom = std::function<int(int count)>;

  TCompositionTemplates(std::shared_ptr<packages::TIndex> index,
                        std::filesystem::path templatesFolder, TRandom random = UniformRandom);

  // The album asks these templates from now on.
  static void Attach(album::TDocument& document, std::shared_ptr<packages::TIndex> index,
                     const std::filesystem::path& templatesFolder);

  // A template of that many photos, those meant for the automatic composition first, and of
  // them one holding the preferred count of portraits where there is one; chosen at random.
  // Spreads come from the double pages' section, single pages from "Simples". None when no
  // template has that many photos.
  std::unique_ptr<album::IPlanTemplate> Pick(album::TDocument& document, int photos, int preferred,
                                             bool spread) const;
  static std::unique_ptr<album::IPlanTemplate> Make(album::TDocument& document,
                                                    const std::string& file);

  static int UniformRandom(int count);

 private:
  std::shared_ptr<packages::TIndex> FIndex;
  std::filesystem::path FTemplatesFolder;
  TRandom FRandom;
};

}  // namespace editor
