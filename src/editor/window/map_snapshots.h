#pragma once

#include <filesystem>
#include <functional>

namespace sources {
class TFrameEntradaSingle;
class TThumbnailViewer;
}  // namespace sources

namespace editor {

// The map tab's photos: a picture of the map window's view, taken when the user leaves it with
// "Aceptar", saved as a JPEG file in the package temporary folder's "GOOGLEMAPS" and shown in
// the tab's browser as a photo that is dragged onto a page like any other.
class TMapSnapshots {
 public:
  static constexpr int kSortByNumber = 3;
  static constexpr const char* kFolderName = "GOOGLEMAPS";

  explicit TMapSnapshots(sources::TFrameEntradaSingle& browser);

  static std::filesystem::path Folder();
  // "Buscar": the map window, then the snapshot into the browser; nothing when it is cancelled
  // or shows nothing.
  void BGoogleMapsClick();

  // The map window shown modally: true for "Aceptar".
  std::function<bool()> Execute;
  // The window's view into the file: false when it shows nothing.
  std::function<bool(const std::filesystem::path& file)> SaveSnapshot;
  // The window's photo viewer set-up: use badges and the background zone question.
  std::function<void(sources::TThumbnailViewer& viewer)> SetupViewer;
  std::function<void(bool busy)> OnBusy;

 private:
  void AddPhoto(const std::filesystem::path& file);
  void Busy(bool busy) const;

  sources::TFrameEntradaSingle& FBrowser;
};

}  // namespace editor
