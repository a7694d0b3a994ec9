#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/options/option_list.h"
#include "platform/timer.h"
#include "sources/thumbs/viewer_options.h"

namespace album {
class TDocument;
class TPage;
}  // namespace album

namespace packages {
class TIndex;
class TNVT;
struct TTemplateInfo;
}  // namespace packages

namespace persist {
class TPersistManager;
}

namespace sources {
class TFrameEntradaSingle;
class TThumbnailViewer;
}  // namespace sources

namespace editor {

class IEditorMessages;

// The editor's tab "Plantillas": the product's templates and the user's own ("Mis plantillas")
// narrowed to the current page's type and a picture count, the current page saved as a user
// template, and a user template deleted after a question. The user's templates live in the open
// template's "my_templates" folder with their index "index.xml" and their thumbnails in
// ".thumbs".
//
//   TTemplatesPanel panel(messages, TPersistManager::GetInstance());
//   panel.SetTemplate(facade.GetTemplatePackage());
//   panel.SetBrowsers(&predefined, &mine);
//   panel.FillTemplateFilters();
//   panel.PagesChanged(*document.GetCurrentPage());
class TTemplatesPanel {
 public:
  enum class TCategory { Predefined, Mine };
  static constexpr const char* kAnyCount = "--";
  static constexpr const char* kDeleteQuestion = "¿Desea eliminar la plantilla?";
  static constexpr int kDeleteDelay = 200;
  static constexpr size_t kMaxTypeText = 255;

  TTemplatesPanel(IEditorMessages& messages, persist::TPersistManager& manager);
  ~TTemplatesPanel();
  TTemplatesPanel(const TTemplatesPanel&) = delete;
  TTemplatesPanel& operator=(const TTemplatesPanel&) = delete;

  // The open template package (nullptr: none).
  void SetTemplate(packages::TNVT* package) { FTemplate = package; }
  // The browsers the facade made; the user's viewers get the delete handler.
  void SetBrowsers(sources::TFrameEntradaSingle* predefined, sources::TFrameEntradaSingle* mine);
  // What the user's templates browser makes its viewers of (the page-template drag object).
  sources::TViewerClass UserViewerClass;

  TOptionList& Types() { return FTypes; }
  TOptionList& Counts() { return FCounts; }
  TCategory Category() const { return FCategory; }
  void ShowCategory(TCategory category) { FCategory = category; }
  // "Añadir" and "Mis plantillas" are there only for albums that open with a cover.
  static bool UserTemplatesEnabled(const album::TDocument& document);

  // After an album opened: the index's types and every picture count of both indexes.
  void FillTemplateFilters();
  // The current page changed: the type list becomes the page's, then the filter follows.
  void PagesChanged(const album::TPage& current);
  // A type or count was chosen: the type checked against the page (nullptr: none), then applied.
  void FilterChanged(const album::TPage* current);
  // Shows in each browser the templates of the type with that picture count item; nothing
  // happens when both equal the last ones applied.
  void ApplyTemplateFilter(const std::string& type, int countIndex);

  // Saves the current page as a user template, lists and shows it; a failure raises and leaves
  // neither package, thumbnail, viewer nor index entry behind.
  void AddCurrentPage(album::TDocument& document);
  // The delete button of a user template: the question comes after the click has finished.
  void RequestUserTemplateDelete(sources::TThumbnailViewer& viewer);
  // The delete timer: asks, then removes viewer, thumbnail, package and index entry.
  void DeleteTimer();

  std::filesystem::path MyTemplatesDir() const;
  std::filesystem::path UserIndexFile() const { return MyTemplatesDir() / "index.xml"; }
  std::filesystem::path ThumbsDir() const { return MyTemplatesDir() / ".thumbs"; }

 private:
  std::unique_ptr<packages::TIndex> OpenUserIndex() const;
  void ListTemplates(packages::TIndex& index, const std::string& type, int32_t count,
                     std::vector<packages::TTemplateInfo>& list) const;
  void AddUserViewer(const std::filesystem::path& thumbnail);

  IEditorMessages& FMessages;
  persist::TPersistManager& FManager;
  packages::TNVT* FTemplate = nullptr;
  sources::TFrameEntradaSingle* FPredefined = nullptr;
  sources::TFrameEntradaSingle* FMine = nullptr;
  TOptionList FTypes;
  TOptionList FCounts;
  TCategory FCategory = TCategory::Predefined;
  std::string FLastType;
  int FLastCountIndex = TOptionList::kNone;
  const sources::TThumbnailViewer* FViewerToDelete = nullptr;
  std::unique_ptr<platform::TTimer> FDeleteTimer;
};

}  // namespace editor
