#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/facade/application_facade.h"
#include "editor/facade/product_variant.h"
#include "editor/facade/resource_browsers.h"
#include "editor/flipbook/flip_book_export.h"

namespace engine {
class TdtpShape;
}

namespace album {
class TBitmapShape;
}

namespace packages {
class TNVC;
class TNVT;
}  // namespace packages

namespace editor {

class IResourceBrowsers;

// How the template lets the cover grow with the page count.
struct TCoverGrowth {
  float ExtraCoverWidthPerPage = 0;
  int32_t BasePageNumber = -1;
  float BaseCoverWidth = -1;
};

// The one process-wide object between the editor's windows and the album being edited. It owns
// the album document with the project package and the template package it came from (only
// CloseProject frees them), keeps the customer's product choice, fills the resource browsers,
// and wraps the persistence manager for opening and saving projects.
//
//   auto& facade = ApplicationFacadeHE::GetInstance();
//   facade.SetProduct(selection);
//   facade.OpenTemplate(templateFile, &panel, onLoadError);
//   facade.SaveProject("/home/u/Viaje.nvc2", false);
class ApplicationFacadeHE : public ApplicationFacade {
 public:
  // The bytes free for the user on the disk that holds the folder; none when it cannot be asked.
  using TFreeSpaceQuery = std::function<std::optional<uint64_t>(const std::filesystem::path&)>;

  ApplicationFacadeHE();
  ~ApplicationFacadeHE() override;

  static ApplicationFacadeHE& GetInstance();

  // --- what is open ---
  album::TDocument* GetDocument() const { return FDocument.get(); }
  packages::TNVT* GetTemplatePackage() const { return FTemplate.get(); }
  packages::TNVC* GetProjectPackage() const { return FProject.get(); }

  void SetProduct(TProductSelection selection) { FProduct = std::move(selection); }
  const TProductSelection& GetProduct() const { return FProduct; }
  // The options panel switches the chosen variant.
  TProductSelection& GetProduct() { return FProduct; }
  std::string GetProducerId() const { return FProduct.Chosen.ProductId; }
  // ".PNG", ".BMP", ".JPG", ".GIF": the pictures handed to the production packer.
  static const std::vector<std::string>& GetPackImageExtensions();

  // nullptr: no browsers are filled (a tool without windows).
  void SetResourceBrowsers(IResourceBrowsers* browsers) { FBrowsers = browsers; }
  // Tests replace the disk query.
  TFreeSpaceQuery FreeSpaceQuery;

  // True when a folder of that name exists.
  bool TargetExists(const std::filesystem::path& target) const override;
  // Whether the template package the project names is present: folder + its name (or its
  // ".nvt2" form), or with
  // searchSubfolders subfolder + its name + "2" in the first subfolder that has it (folder then
  // gets the subfolder).
  static bool FindProjectFile(const std::filesystem::path& projectPackage,
                              std::filesystem::path& folder, bool searchSubfolders);
  // The template a project names, by its file-name part only, in the templates folder; its
  // ".nvt2" form when version2, or when only that form is there.
  static std::filesystem::path TemplateFileIn(const std::filesystem::path& templatesFolder,
                                              const std::filesystem::path& storedTemplate,
                                              bool version2);

  // --- opening and closing ---
  // Opens a saved project with the resources of its template.
  TCoverGrowth OpenProject(const std::filesystem::path& projectFile,
                           const std::filesystem::path& templatesFolder, bool templateIsVersion2,
                           IDocumentHost& host, const persist::TPersists::TErrorEvent& onLoadError,
                           int32_t& resultCode);
  // Opens a product template: its resources and browsers, and with a host a new album.
  TCoverGrowth OpenTemplate(const std::filesystem::path& templateFile, IDocumentHost* host,
                            const persist::TPersists::TErrorEvent& onLoadError);
  // Frees the template package, the project package and the document, in this order; the
  // document first loses every handler the editor set and its automatic page update.
  void CloseProject();

  std::unique_ptr<album::TDocument> CreateDocumentView(
      const std::string& defName, IDocumentHost& host,
      const persist::TPersists::TErrorEvent& onLoadError, bool imagesStayInStore,
      const std::filesystem::path& packageFile) override;
  void LoadDocument(const std::string& defName, album::TDocument& document,
                    const persist::TPersists::TErrorEvent& onLoadError, bool newProject,
                    bool imagesStayInStore) override;
  void SaveDocument(album::TDocument& document, const std::filesystem::path& target,
                    const persist::TProjectStoreInfo& info, bool copyFirst,
                    bool overwrite) override;

  // --- saving ---
  // ".NVC" (any case) becomes the project store's ".nvc2"; other names stay.
  static std::filesystem::path ProjectStoreTarget(std::filesystem::path target);
  // The free-space rule of a save: a network target ("\..."), an unknown package size or an
  // unknown free space pass; otherwise the free bytes must hold the package.
  static bool FreeSpaceAllows(const std::filesystem::path& target,
                              std::optional<uint64_t> packageSize,
                              std::optional<uint64_t> freeBytes);
  // Saves the open album into a project store at target; false when there is no album or the
  // user declined to overwrite. Raises TZipErrorexception2 when the disk lacks the room.
  bool SaveProject(std::filesystem::path target, bool copyFirst);

  // --- the order's web preview ---
  // A zip of stored entries: the page-flip book for an album that opens with a double cover,
  // else one JPEG per page ("0.jpg", "1.jpg", ...). The zip is replaced only when whole.
  void ExportWebPreview(const std::filesystem::path& zipFile, const std::filesystem::path& folder,
                        const TFlipProgressEvent& progress);

  // --- toolbox drops, right after the window made the shape at the drop point ---
  void PlaceDroppedText(album::TDocument& document, engine::TdtpShape& shape);
  void PlaceDroppedImage(album::TDocument& document, album::TBitmapShape& frame);

  // --- the picture copies of an album archive opened as a project ---
  void UnpackTemplateImages(const std::filesystem::path& templateFolder,
                            const std::filesystem::path& projectFolder);
  void CopyResourcesToPackage(const std::filesystem::path& projectFolder);

 private:
  void SetDocument(std::unique_ptr<album::TDocument> document, IDocumentHost& host);
  void CreateBrowsers();
  void FillBrowsers(bool resourcesSigned);
  void CreatePackageBrowser(const TBrowserSetup& setup, uint8_t progressCode);
  void CreateImagePackageBrowser(const TBrowserSetup& setup,
                                 const std::filesystem::path& packagesFolder, uint8_t progressCode);
  void UnpackImagePackages(const std::filesystem::path& folder, uint8_t progressCode);
  void LoadBackgrounds(bool resourcesSigned);
  void WritePagePictures(const std::filesystem::path& folder,
                         std::vector<std::filesystem::path>& files);
  void WriteFlipBook(const std::filesystem::path& folder, const TFlipProgressEvent& progress,
                     std::vector<std::filesystem::path>& files);

  TProductSelection FProduct;
  std::unique_ptr<packages::TNVT> FTemplate;
  std::unique_ptr<packages::TNVC> FProject;
  std::unique_ptr<album::TDocument> FDocument;
  IDocumentHost* FDocumentHost = nullptr;
  IResourceBrowsers* FBrowsers = nullptr;
};

}  // namespace editor
