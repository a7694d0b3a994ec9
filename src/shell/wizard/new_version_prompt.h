#pragma once

#include <cstdint>
#include <string>

namespace shell {

// The new-version window: offers the installer of a newer version.
class INewVersionPrompt {
 public:
  virtual ~INewVersionPrompt() = default;
  // Start-up goes on with this version.
  static constexpr int kContinue = 1;
  // The program stops (installer started, download failed, or the window closed).
  static constexpr int kStop = 2;
  virtual int ShowVersion(const std::string& url, int64_t announcedBytes, bool mandatory) = 0;
};

}  // namespace shell
