#pragma once

#include <string>

namespace platform {

// "Photobook 0.1.0": the program's name and version as windows and tools show them.
std::string ProgramTitle();

// "photobook": the installation's application name, whichever of its programs or tools runs;
// it names the per-user folders they share.
std::string ApplicationName();

}  // namespace platform
