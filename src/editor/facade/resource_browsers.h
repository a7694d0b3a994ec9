#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace editor {

// The thumbnail browsers of a product's resources.
enum class TBrowserKind : uint8_t {
  Templates,
  UserTemplates,
  Covers,
  Backgrounds,
  Cliparts,
  Shapes,
  Frames,
  Masks,
};

struct TBrowserSetup {
  TBrowserKind Kind = TBrowserKind::Templates;
  std::filesystem::path Folder;
  std::string DragObjectClass;
  bool CanDelete = false;   // the user's own templates
  bool TurnToCell = false;  // pictures turned a quarter turn when their orientation differs
  bool Silhouette = false;  // tinted opaque black
};

// The browsers the facade fills; each lives in the panel and with the loaded-handler the
// window gave for its kind.
class IResourceBrowsers {
 public:
  virtual ~IResourceBrowsers() = default;
  // Clears the kind's browser when it exists, else creates it; then applies the setup.
  virtual void Prepare(const TBrowserSetup& setup) = 0;
  // signedOnly: only pictures that carry the installation's signature.
  virtual void LoadFolder(TBrowserKind kind, const std::vector<std::string>& extensions,
                          bool signedOnly) = 0;
  virtual void LoadFileList(TBrowserKind kind, const std::vector<std::filesystem::path>& files,
                            bool signedOnly) = 0;
  // The item names of a folder's "config.txt", in their order.
  virtual std::vector<std::string> ReadFolderConfigNames(const std::filesystem::path& file) = 0;
};

}  // namespace editor
