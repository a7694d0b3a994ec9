#pragma once

#include <filesystem>
#include <vector>

#include "editor/facade/product_variant.h"

namespace album {
class TDocument;
}

namespace editor {

// The automatic composition's windows as the editor window's model drives them, and the photo
// folders they start from and end in; the Qt windows in the program.
class ICompositionWindows {
 public:
  virtual ~ICompositionWindows() = default;
  // The folder picker's folder, where both wizards start; the desktop while it has none.
  virtual std::filesystem::path PickerFolder() const = 0;
  // Starts the newer wizard over the album, not modal: it comes back through the editor's
  // IAutoFillEditor.
  virtual void RunWizard(const std::filesystem::path& folder, album::TDocument& document,
                         std::vector<TProductVariant> variants, TProductVariant chosen) = 0;
  // The folder the newer wizard took its photos from.
  virtual std::filesystem::path WizardFolder() const = 0;
  // Runs the older wizard modally: TAutoFillOldWizard::kOk when it filled the album, kCancel
  // otherwise.
  virtual int RunOldWizard(const std::filesystem::path& folder, album::TDocument& document,
                           std::vector<int> pageCounts) = 0;
  // The photo explorer shows the folder's photos.
  virtual void ExplorePhotos(const std::filesystem::path& folder) = 0;
  // The editor window takes the keyboard focus.
  virtual void FocusEditor() = 0;
};

}  // namespace editor
