#pragma once

#include <string>
#include <vector>

namespace shell {

// The user manual's check and viewer.
class IManualService {
 public:
  virtual ~IManualService() = default;
  // scheme: the installation's, before the first server.
  virtual void SetManualService(const std::string& scheme, const std::vector<std::string>& servers,
                                const std::string& servicePath,
                                const std::string& distributorId) = 0;
  // False when the manual is not available.
  virtual bool OpenManual(bool batchMode) = 0;
};

}  // namespace shell
