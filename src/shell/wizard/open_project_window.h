#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace shell {

// The project the open-project window's file frame has selected.
struct TSelectedProject {
  std::filesystem::path File;
  std::string ProductId;
  std::string Collection;
  int32_t ExtendedCover = -1;
};

// The open-project window as the wizard controller drives it.
class IOpenProjectWindow {
 public:
  virtual ~IOpenProjectWindow() = default;
  virtual void ShowAndRaise() = 0;
  virtual void Hide() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Asks the file frame to select the file (a project given on the command line).
  virtual void SelectFile(const std::filesystem::path& file) = 0;
  virtual TSelectedProject Selected() const = 0;

  // 0: open the selected project; 1: back to the start page.
  std::function<bool(int code)> OnChoice;
};

}  // namespace shell
