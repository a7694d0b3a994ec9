#pragma once

#include <string>

#include "shell/wizard/shell_notices.h"

namespace shell {

// The controller's message boxes and notices through the program's dialog runner.
class TQtShellNotices : public IShellNotices {
 public:
  explicit TQtShellNotices(std::string applicationName)
      : FApplicationName(std::move(applicationName)) {}
  void Error(const std::string& text) override;
  void Information(const std::string& text) override;
  bool Retry(const std::string& text) override;
  bool DamagedProject() override;
  bool MissingTemplate() override;
  void ProductWithdrawn() override;
  void DistributorWithoutProducts(const std::string& url) override;

 private:
  std::string FApplicationName;
};

}  // namespace shell
