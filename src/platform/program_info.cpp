/*
 * Builds both strings anew from constants, joining name and version with a space.
 */
#include "platform/program_info.h"

#include "platform/build_info.h"

namespace platform {

std::string ProgramTitle() { return std::string(kProgramName) + " " + kProgramVersion; }

std::string ApplicationName() { return kApplicationName; }

}  // namespace platform
