#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "order/send/send_action.h"

namespace album {
class TDocument;
}
namespace editor {
class ApplicationFacadeHE;
}
namespace persist {
class TPersistManager;
}

namespace shell {

// Where an order's files go and what the program says of itself to the lab.
struct TSendJobPlaces {
  std::filesystem::path TempDir;  // the package temporary folder
  std::filesystem::path DesktopDir;
  std::string CompiledExt;
  std::string AppVersion;

  static TSendJobPlaces ForInstallation();
};

// The send window's order, taken from the album open in the editor: its page facts, the
// chosen variant, the package paths, the production export and the web preview of that
// album, and the ids the controller handed in. The package's pieces lie in the resource
// packages' work folder, where the production export writes the definition.
//
//   TSendJobBuilder builder(facade, manager, places, [&] { return editor.CurrentProjectFile(); });
//   builder.SetOrder(productId, productCode, editionId);
//   window.SendJob = [&] { return builder.Build(); };
class TSendJobBuilder {
 public:
  using TProjectFile = std::function<std::filesystem::path()>;

  TSendJobBuilder(editor::ApplicationFacadeHE& facade, persist::TPersistManager& manager,
                  TSendJobPlaces places, TProjectFile projectFile);

  void SetOrder(std::string productId, std::string productCode, std::string editionId);
  // Nullopt while no album is open.
  std::optional<order::TSendJob> Build() const;

  static order::TAlbumPages PagesOf(const album::TDocument& document);

 private:
  order::TOrderIds Ids() const;
  order::TPack2ProdFiles Files(const album::TDocument& document) const;
  order::TOrderDispatch::TWebPreview WebPreview(const std::filesystem::path& zipFile) const;
  order::TOrderDispatch::TExport Export(album::TDocument& document) const;

  editor::ApplicationFacadeHE& FFacade;
  persist::TPersistManager& FManager;
  TSendJobPlaces FPlaces;
  TProjectFile FProjectFile;
  std::string FProductId, FProductCode, FEditionId;
};

}  // namespace shell
