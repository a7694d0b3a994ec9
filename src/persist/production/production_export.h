#pragma once

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "persist/persist_xml.h"
#include "persist/production/persist_xml_production.h"
#include "persist/production/production_image_queue.h"

namespace album {
class TDocument;
}

namespace persist {

// The values of the production definition's "info" header, in the caller's order. Further is
// kept but written nowhere: the header has no element for it.
struct TProductionHeader {
  std::string Product;
  std::string Collection;
  std::string Job;
  std::string Producer;
  std::string Distributor;
  std::string Client;
  std::string Version;
  std::string Further;
  std::string ExternalIP;
  std::string SchemaName;
};

// What the caller hears of an export: each stored image, each text-box text, each page begun,
// the pump's progress and its question whether a shape that cannot be made ends the export.
struct TProductionEvents {
  TPersistXMLProduction::TImageStoredEvent OnImageStored;
  TPersistXMLProduction::TMemoTextEvent OnMemoText;
  TPersistXMLProduction::TPageBegunEvent OnPageBegun;
  TPersists::TProgressEvent OnProgress;
  TPersists::TErrorEvent OnError;
};

struct TProductionResult {
  bool Success = false;   // false when an image could not be read
  std::string ErrorText;  // the unreadable image's message
};

// Writes the production version of a saved project into the resource work folder: "album.def"
// with its "info" header, and the print-ready images in its "IMA_SRC", which starts empty. The
// definition is replaced only once it is whole. Kept for the run, so that the images of a
// later export are numbered on from where the last one stopped.
//
//   TProductionExport production;
//   TProductionResult result = production.ExportForProduction(&document, package, {".PNG",
//       ".BMP", ".JPG", ".GIF"}, header, events, "", resources, false, true);
class TProductionExport {
 public:
  static constexpr const char* kDefinitionName = "album.def";
  static constexpr const char* kImageFolderName = "IMA_SRC";

  // workers: how many images are made at a time; one makes them in the definition's order.
  explicit TProductionExport(unsigned workers = std::thread::hardware_concurrency());

  // sourceFolder: the unpacked project; empty takes the project work folder's one of the
  // package's name. Errors of the definition and of the images go on to the caller.
  TProductionResult ExportForProduction(
      album::TDocument* document, const std::filesystem::path& packageFile,
      const std::vector<std::string>& imageExtensions, const TProductionHeader& header,
      const TProductionEvents& events, const std::filesystem::path& sourceFolder,
      const std::string& resourceFolder, bool forceRender, bool losslessAllowed);

  TPersistXMLProduction& Production() { return FProduction; }

 private:
  struct TSources {
    std::filesystem::path Definition;
    std::filesystem::path ImageFolder;
  };

  // Sets up a reader and writer pair for this export; events and header are not set.
  void Prepare(TPersistXML& reader, TPersistXMLProduction& writer, const TSources& sources,
               album::TDocument* document, const std::filesystem::path& packageFile,
               const std::vector<std::string>& imageExtensions,
               const std::string& resourceFolder) const;
  // A first pass that makes nothing: it lists the images the export will make.
  void PlanImages(TProductionImageQueue& queue, const TSources& sources, album::TDocument* document,
                  const std::filesystem::path& packageFile,
                  const std::vector<std::string>& imageExtensions,
                  const std::string& resourceFolder);
  void SetHeader(const TProductionHeader& header);
  void SetEvents(const TProductionEvents& events);

  const unsigned FWorkers;
  TPersistXML FXml;
  TPersistXMLProduction FProduction;
};

}  // namespace persist
