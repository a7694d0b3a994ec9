#pragma once

#include <string>

namespace platform {

// "Photobook 0.1.0": the program's name and version as windows and tools show them.
std::string ProgramTitle();

}  // namespace platform
