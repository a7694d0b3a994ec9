#pragma once

#include <string>
#include <vector>

namespace sources {

// The web photo search and the map window are offered only when the program's first argument
// is exactly "/FACEBOOK" (no other case, nothing more).
bool IsFacebookMode(const std::vector<std::string>& arguments);

}  // namespace sources
