/*
 * Gathers into one TSendJob what sending an order needs: values read from the open album, the
 * login and the installation, plus two callbacks that do their work when invoked. SetOrder has to
 * run before Build for the job to carry the order's ids. Both callbacks capture the builder, and
 * the export also refers to the document itself, so builder and album must outlive the job.
 */
#include "shell/order/send_job_builder.h"

#include "album/document/document.h"
#include "album/document/page.h"
#include "editor/facade/application_facade_he.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/settings.h"
#include "packages/package.h"
#include "packages/resource_package.h"
#include "persist/persist_manager.h"
#include "persist/production/production_export.h"
#include "shell/login/prof_login.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

std::string LanguageCode() {
  std::string language;
  foundation::TDataModule1::GetInstance().GetLangCode(language);
  return language;
}

}  // namespace

TSendJobPlaces TSendJobPlaces::ForInstallation() {
  // The values fill the struct in the order its fields are declared. Swapping the two paths or the
  // two strings there would still compile and mix them up here.
  return {packages::TPackage::GetTempDir(),
          foundation::TAppFolders::GetSpecialFolderPath(foundation::sfDesktop),
          packages::TNVB::GetCompiledExt(), foundation::GetAppFileVersion()};
}

TSendJobBuilder::TSendJobBuilder(editor::ApplicationFacadeHE& facade,
                                 persist::TPersistManager& manager, TSendJobPlaces places,
                                 TProjectFile projectFile)
    : FFacade(facade),
      FManager(manager),
      FPlaces(std::move(places)),
      FProjectFile(std::move(projectFile)) {}

// Replaces all three ids at once. They stay for later builds, and Build does not check whether
// they were set.
void TSendJobBuilder::SetOrder(std::string productId, std::string productCode,
                               std::string editionId) {
  FProductId = std::move(productId);
  FProductCode = std::move(productCode);
  FEditionId = std::move(editionId);
}

std::optional<order::TSendJob> TSendJobBuilder::Build() const {
  album::TDocument* document = FFacade.GetDocument();
  // Everything below needs the album, so the test comes first and no partial job is returned.
  if (!document) return std::nullopt;
  order::TSendJob job;
  job.Album = PagesOf(*document);
  job.VariantPages = FFacade.GetProduct().Chosen.Pages;
  job.ProfCode = TProfLogin::GetProfCode();
  job.CreditActive = TProfLogin::GetCreditActive();
  job.Language = LanguageCode();
  job.Ids = Ids();
  job.Files = Files(*document);
  job.CompiledExt = FPlaces.CompiledExt;
  // The extension is appended to the name as it stands, so it must bring its own dot: ".nvb3"
  // would give "pedido.nvb3".
  job.DesktopCopy = FPlaces.DesktopDir / ("pedido" + FPlaces.CompiledExt);
  // Takes its path from job.Files, which therefore has to be filled first.
  job.WebPreview = WebPreview(job.Files.Preview);
  job.Export = Export(*document);
  return job;
}

order::TAlbumPages TSendJobBuilder::PagesOf(const album::TDocument& document) {
  // An album without pages is not asked for page 0; the null pointer then reports no first page
  // and no cover.
  const album::TPage* first = document.GetPageCount() > 0 ? document.GetPage(0) : nullptr;
  return {first != nullptr, first && first->IsCover(), document.GetEditablePageCount()};
}

order::TOrderIds TSendJobBuilder::Ids() const {
  order::TOrderIds ids;
  ids.ProductId = FProductId;
  ids.EditionId = FEditionId;
  ids.ProductCode = FProductCode;
  ids.TemplateFile = FFacade.GetProduct().Chosen.TemplateFileName;
  ids.AppVersion = FPlaces.AppVersion;
  return ids;
}

order::TPack2ProdFiles TSendJobBuilder::Files(const album::TDocument& document) const {
  const fs::path work = packages::TNVB::GetWorkDir();
  // The first three paths lie in the resource packages' work folder, but the fonts file comes from
  // the album's own working folder.
  return {work / ("send" + FPlaces.CompiledExt), work / persist::TProductionExport::kDefinitionName,
          work / "thumbs.zip", document.GetWorkDir() / "FONTS.DAT"};
}

order::TOrderDispatch::TWebPreview TSendJobBuilder::WebPreview(const fs::path& zipFile) const {
  // The path is copied into the callback, because the reference points into Build's local job and
  // would dangle once that returns.
  return [this, zipFile](const std::function<void(int)>& progress) {
    FFacade.ExportWebPreview(zipFile, FPlaces.TempDir / "PREVIEW_WEB", progress);
  };
}

// The export reads the saved definition from the album's own working folder, which the save
// before the order has just written.
order::TOrderDispatch::TExport TSendJobBuilder::Export(album::TDocument& document) const {
  // FProjectFile is called here, while the job is being built, so the project path is fixed at
  // that moment; the document's working folder is looked up when the export runs.
  return [this, &document, project = FProjectFile()](const persist::TProductionHeader& header,
                                                     const persist::TProductionEvents& events) {
    // The dispatch learns just success or failure; the rest of the export's result is dropped.
    return FManager
        .ExportForProduction(&document, project,
                             editor::ApplicationFacadeHE::GetPackImageExtensions(), header, events,
                             document.GetWorkDir(), "", false, true)
        .Success;
  };
}

}  // namespace shell
