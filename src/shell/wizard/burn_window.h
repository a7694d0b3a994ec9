#pragma once

#include <filesystem>

namespace shell {

// The burn window: the saved project and the customer file onto a disc or a removable drive.
class IBurnWindow {
 public:
  virtual ~IBurnWindow() = default;
  static constexpr int kBurnt = 1;
  virtual int ShowBurnDialog(const std::filesystem::path& projectFile,
                             const std::filesystem::path& customerFile, bool batchMode) = 0;
};

}  // namespace shell
