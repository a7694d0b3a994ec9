/*
 * Runs an export as up to two passes over the same definition. With more than one worker, a
 * planning pass through a throwaway reader and writer fills a queue with the images to make; the
 * real pass then pumps the long-lived reader into the long-lived writer, which draws on that
 * queue. Both pairs are set up by the same Prepare, so they see the same sources and options. The
 * long-lived writer carries its image counter from one export to the next, and the queue lives
 * only for a single call.
 */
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
  // The lookup ignores case because a project folder may spell the name differently from the
  // constant, which matters on a case-sensitive file system.
  const std::optional<fs::path> found =
      platform::FindFileNoCase(sourceFolder, TProductionExport::kImageFolderName);
  return found ? *found : sourceFolder / TProductionExport::kImageFolderName;
}

// A project that was never stored has no template version.
int32_t TemplateVersionOf(const fs::path& packageFile) {
  // With the error code, a path that cannot be examined counts as version 0 instead of throwing.
  std::error_code error;
  if (packageFile.empty() || !fs::is_regular_file(packageFile, error)) return 0;
  return packages::TNVC::ReadTemplateVersion(packageFile);
}

// Deleting the whole folder first keeps images of an earlier export from mixing with the new ones.
void EmptyImageFolder() {
  const fs::path folder = packages::TNVB::GetWorkDir() / TProductionExport::kImageFolderName;
  foundation::ForceDeleteFolder(folder);
  fs::create_directories(folder);
}

fs::path SourceDefinition(const fs::path& sourceFolder) {
  fs::path definition;
  packages::TNVB::FindDefFile(sourceFolder, definition);
  // An empty path is how a failed search shows here, and without a definition there is nothing to
  // pump.
  if (definition.empty())
    throw EPersistError("No hay ninguna definición de álbum en " + sourceFolder.string());
  return definition;
}

}  // namespace

TProductionExport::TProductionExport(unsigned workers) : FWorkers(workers), FXml("") {}

// The images are made ahead on all cores while the definition is written in order; the first
// pass that lists them costs no more than reading the definition.
TProductionResult TProductionExport::ExportForProduction(
    album::TDocument* document, const fs::path& packageFile,
    const std::vector<std::string>& imageExtensions, const TProductionHeader& header,
    const TProductionEvents& events, const fs::path& sourceFolder,
    const std::string& resourceFolder, bool forceRender, bool losslessAllowed) {
  // Both options must be set before PlanImages, since Prepare copies them from FProduction into
  // the planner.
  FProduction.ForceRender = forceRender;
  FProduction.LosslessAllowed = losslessAllowed;
  // stem() drops the folder and the last extension, so a package "x/summer.abc" is looked for in
  // the folder "summer" of the work directory.
  const fs::path source =
      sourceFolder.empty() ? packages::TNVC::GetWorkDir() / packageFile.stem() : sourceFolder;
  const fs::path imageFolder = SourceImageFolder(source);
  EmptyImageFolder();
  const TSources sources{SourceDefinition(source), imageFolder};

  TProductionImageQueue queue(FWorkers);
  // With one worker, or zero when the hardware count is unknown, the queue stays empty and the
  // writer makes each image itself as it reaches it.
  if (FWorkers > 1)
    PlanImages(queue, sources, document, packageFile, imageExtensions, resourceFolder);
  Prepare(FXml, FProduction, sources, document, packageFile, imageExtensions, resourceFolder);
  FXml.OnProgress = events.OnProgress;
  SetHeader(header);
  SetEvents(events);
  // Set only once planning is over, and the queue is started after it has been filled.
  FProduction.Queue = &queue;
  queue.Start();
  try {
    FXml.Transfer(FProduction, FXml);
  } catch (...) {
    // The queue is local while FProduction outlives this call, so the pointer is cleared on both
    // ways out; otherwise it would dangle.
    FProduction.Queue = nullptr;
    throw;
  }
  FProduction.Queue = nullptr;
  return {FProduction.ProductionMode, FProduction.ErrorText};
}

void TProductionExport::Prepare(TPersistXML& reader, TPersistXMLProduction& writer,
                                const TSources& sources, album::TDocument* document,
                                const fs::path& packageFile,
                                const std::vector<std::string>& imageExtensions,
                                const std::string& resourceFolder) const {
  // Set again for each export, because ExportForProduction returns this flag as the success of the
  // run.
  writer.ProductionMode = true;
  writer.TemplateVersion = TemplateVersionOf(packageFile);
  writer.LosslessAllowed = FProduction.LosslessAllowed;
  writer.ForceRender = FProduction.ForceRender;
  writer.SetResourceFolder(resourceFolder);
  writer.FirstImageDir = sources.ImageFolder.string();
  writer.ImageFolder = (packages::TNVB::GetWorkDir() / kImageFolderName).string();
  writer.Document = document;
  // The writer keeps a bare pointer, so the reader has to outlive the transfer.
  writer.SourceReader = &reader;
  writer.SetFileName((packages::TNVB::GetWorkDir() / kDefinitionName).string());
  writer.AlternativeExtensions = imageExtensions;

  reader.FirstImageDir = packages::TNVB::GetImaSrcName();
  reader.ImaSrcDir = packages::TNVB::GetImaSrcName();
  reader.SetFileName(sources.Definition.string());
  reader.Kind = TPersists::kProduction;
}

// A plan that fails leaves the queue empty: the export then makes every image itself.
void TProductionExport::PlanImages(TProductionImageQueue& queue, const TSources& sources,
                                   album::TDocument* document, const fs::path& packageFile,
                                   const std::vector<std::string>& imageExtensions,
                                   const std::string& resourceFolder) {
  TPersistXML reader("");
  TPersistXMLProduction planner;
  Prepare(reader, planner, sources, document, packageFile, imageExtensions, resourceFolder);
  // Planned images must carry the numbers the real pass will give them, so both start from the
  // same counter. The planner counts on its own copy and leaves FProduction's untouched.
  planner.ImageCounter = FProduction.ImageCounter;
  planner.Planning = true;
  // The planner gets no caller events, so nothing is announced twice.
  planner.Queue = &queue;
  // A shape the export may forgive is the export's question; the plan goes on past it.
  reader.OnError = [](bool& fail) { fail = false; };
  try {
    reader.Transfer(planner, reader);
  } catch (const std::exception&) {
    // The exception stops here because the real pass reads the same definition again and can
    // report the problem to the caller.
    queue.Cancel();
  }
}

// Only the real writer needs these values, since a planning pass writes nothing.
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

// Events are split by who raises them: the error question belongs to the reader, the rest to the
// writer. Each export overwrites them all, so a callback left empty also removes the one from the
// previous export.
void TProductionExport::SetEvents(const TProductionEvents& events) {
  FProduction.OnImageStored = events.OnImageStored;
  FProduction.OnMemoText = events.OnMemoText;
  FProduction.OnPageBegun = events.OnPageBegun;
  FXml.OnError = events.OnError;
}

}  // namespace persist
