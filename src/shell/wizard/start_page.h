#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/wizard/categoria.h"

namespace shell {

// The start page as the wizard controller drives it.
class IStartPage {
 public:
  virtual ~IStartPage() = default;
  virtual void SetCategories(const TCategoryList& categories) = 0;
  virtual void SetServiceData(const std::vector<std::string>& servers,
                              const std::string& servicePath, const std::string& distributorId,
                              const std::string& customerId) = 0;
  // Prepares the page again; at every return to it.
  virtual void Initialize(bool batchMode) = 0;
  virtual void ShowAndRaise() = 0;
  virtual void Hide() = 0;

  // 0: open a saved project; 1: a new album in the named category.
  std::function<void(int code, const std::string& category)> OnChoice;
};

}  // namespace shell
