#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/catalogue/album.h"
#include "shell/catalogue/distributor_switches.h"

namespace shell {

// The editor's open modes.
enum class TEditorOpenMode { NewAlbum = 0, SavedProject = 1, AutomaticAlbum = 2 };

// The download addresses of the resource libraries: cliparts, frames, masks, shapes.
using TResourceUrls = std::array<std::string, 4>;

// The main editor window as the wizard controller drives it.
class IEditorWindow {
 public:
  virtual ~IEditorWindow() = default;
  virtual void SetResourceUrls(const TResourceUrls& urls) = 0;
  virtual void SetResourceTabs(const TDistributorSwitches& switches) = 0;
  // The product of a saved project: the album's variants, the chosen one, no extra cover.
  virtual void SetProduct(const TAlbum& album, const TSubAlbum& variant) = 0;
  // The variant the album stands at now (the options panel may have changed it): what is
  // ordered.
  virtual std::string ChosenProductId() const = 0;
  virtual std::string ChosenProductCode() const = 0;
  virtual void SetProject(const std::filesystem::path& file, const std::string& productId,
                          const std::string& productCode, TEditorOpenMode mode) = 0;
  virtual TEditorOpenMode OpenMode() const = 0;
  // Opens the project set before; raises when it cannot.
  virtual void OpenProject(bool batchMode, const std::filesystem::path& templatesDir) = 0;
  virtual bool ProjectFileExists(const std::filesystem::path& templatesDir,
                                 const std::filesystem::path& file, bool batchMode) = 0;
  virtual void BringToFront() = 0;
  virtual void Hide() = 0;
  virtual void CloseDocument() = 0;
  virtual std::filesystem::path CurrentProjectFile() const = 0;
  // Whether the last save made a copy first (the sent project is then deleted).
  virtual bool CopiedFirst() const = 0;

  // 0: back to the start page; 2: order. Clearing allow keeps the editor open.
  std::function<void(int code, bool& allow)> OnExit;
  std::function<void()> OnManualRequest;
};

}  // namespace shell
