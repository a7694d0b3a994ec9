#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "shell/wizard/categoria.h"

namespace shell {

// The product selection window as the wizard controller drives it; its catalogue lives in the
// controller's TCatalogueSession.
class IProductSelectionWindow {
 public:
  virtual ~IProductSelectionWindow() = default;
  // Shows the catalogue opened at the category (not modal) and brings it to the front.
  virtual void ShowCatalog(const std::string& category, const TCategoryList& categories) = 0;
  virtual void Hide() = 0;
  // The template download of a project being opened; false when no product has that code.
  virtual bool DownloadTemplateFor(const std::string& productId, const std::string& productCode,
                                   const std::string& fileName) = 0;
  // After OnSelectionDone (0): the template and the chosen variant.
  virtual std::filesystem::path TemplateFile() const = 0;
  virtual std::string ChosenProductId() const = 0;
  virtual std::string ChosenProductCode() const = 0;

  // 0: product chosen (automatic: automatic composition); 1: back to the start page.
  std::function<void(int code, bool automatic)> OnSelectionDone;
  std::function<void(bool arrived)> OnTemplateReady;
};

}  // namespace shell
