#include "persist/production/production_export.h"

#include "foundation/util/folder_helpers.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "persist/persist_error.h"
#include "platform/name_case.h"

namespace persist {
namespace {

namespace fs = std::filesystem;

// The source's image folder whatever the case of its name, "IMA_SRC" when it has none.
fs::path SourceImageFolder(const fs::path& sourceFolder) {
  const std::optional<fs::path> found =
      platform::FindFileNoCase(sourceFolder, TProductionExport::kImageFolderName);
  return found ? *found : sourceFolder / TProductionExport::kImageFolderName;
}

// A project that was never stored has no template version.
int32_t TemplateVersionOf(const fs::path& packageFile) {
  std::error_code error;
  if (packageFile.empty() || !fs::is_regular_file(packageFile, error)) return 0;
  return packages::TNVC::ReadTemplateVersion(packageFile);
}

fs::path EmptyImageFolder() {
  const fs::path folder = packages::TNVB::GetWorkDir() / TProductionExport::kImageFolderName;
  foundation::ForceDeleteFolder(folder);
  fs::create_directories(folder);
  return folder;
}

fs::path SourceDefinition(const fs::path& sourceFolder) {
  fs::path definition;
  packages::TNVB::FindDefFile(sourceFolder, definition);
  if (definition.empty())
    throw EPersistError("No hay ninguna definición de álbum en " + sourceFolder.string());
  return definition;
}

}  // namespace

TProductionExport::TProductionExport() : FXml("") {}

TProductionResult TProductionExport::ExportForProduction(
    album::TDocument* document, const fs::path& packageFile,
    const std::vector<std::string>& imageExtensions, const TProductionHeader& header,
    const TProductionEvents& events, const fs::path& sourceFolder,
    const std::string& resourceFolder, bool forceRender, bool losslessAllowed) {
  FProduction.ProductionMode = true;
  FProduction.TemplateVersion = TemplateVersionOf(packageFile);
  FProduction.LosslessAllowed = losslessAllowed;
  FProduction.ForceRender = forceRender;

  const fs::path source =
      sourceFolder.empty() ? packages::TNVC::GetWorkDir() / packageFile.stem() : sourceFolder;
  FProduction.SetResourceFolder(resourceFolder);
  FProduction.FirstImageDir = SourceImageFolder(source).string();
  FProduction.ImageFolder = EmptyImageFolder().string();
  FProduction.Document = document;
  FProduction.SourceReader = &FXml;

  FXml.FirstImageDir = packages::TNVB::GetImaSrcName();
  FXml.ImaSrcDir = packages::TNVB::GetImaSrcName();
  FXml.OnProgress = events.OnProgress;

  SetHeader(header);
  SetEvents(events);

  FXml.SetFileName(SourceDefinition(source).string());
  FProduction.SetFileName((packages::TNVB::GetWorkDir() / kDefinitionName).string());
  FXml.Kind = TPersists::kProduction;
  FProduction.AlternativeExtensions = imageExtensions;

  FXml.Transfer(FProduction, FXml);
  return {FProduction.ProductionMode, FProduction.ErrorText};
}

void TProductionExport::SetHeader(const TProductionHeader& header) {
  FProduction.Prod = header.Product;
  FProduction.Collection = header.Collection;
  FProduction.IdJob = header.Job;
  FProduction.Producer = header.Producer;
  FProduction.Distrib = header.Distributor;
  FProduction.Client = header.Client;
  FProduction.Version = header.Version;
  FProduction.Further = header.Further;
  FProduction.ExternalIP = header.ExternalIP;
  FProduction.SchemaName = header.SchemaName;
}

void TProductionExport::SetEvents(const TProductionEvents& events) {
  FProduction.OnImageStored = events.OnImageStored;
  FProduction.OnMemoText = events.OnMemoText;
  FProduction.OnPageBegun = events.OnPageBegun;
  FXml.OnError = events.OnError;
}

}  // namespace persist
