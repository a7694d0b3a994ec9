#pragma once

#include <filesystem>

#include "platform/ui/web_module.h"

namespace platform {

// Loads the web module from the running program's folder, where the installation and the build
// put it beside the executable, the first time a window needs it; it stays loaded to the end
// of the run. For the user-interface thread.
class TWebModuleLoader {
 public:
  // Raises std::runtime_error when the module is missing or is not the program's.
  static IWebModule& Get();
  static std::filesystem::path File();
};

}  // namespace platform
