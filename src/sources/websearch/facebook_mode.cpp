/*
 * Compares the first argument with one fixed string; an empty list gives false before front() is
 * reached.
 */
#include "sources/websearch/facebook_mode.h"

namespace sources {

bool IsFacebookMode(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == "/FACEBOOK";
}

}  // namespace sources
