#pragma once

#include <string>

namespace shell {

// The message boxes and notices the wizard controller shows.
class IShellNotices {
 public:
  virtual ~IShellNotices() = default;
  virtual void Error(const std::string& text) = 0;
  virtual void Information(const std::string& text) = 0;
  // Retry and Cancel; true for Retry.
  virtual bool Retry(const std::string& text) = 0;
  // The damaged-project notice; true for OK.
  virtual bool DamagedProject() = 0;
  // The missing-template question; true for OK.
  virtual bool MissingTemplate() = 0;
  virtual void ProductWithdrawn() = 0;
  // The notice of a distributor without products, with the distributor's address.
  virtual void DistributorWithoutProducts(const std::string& url) = 0;
};

}  // namespace shell
