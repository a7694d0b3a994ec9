#pragma once

#include <string>
#include <vector>

namespace pbtool {

using Args = std::vector<std::string>;

// A group of subcommands ("pbtool image ..."). Run gets the arguments after the group's name and
// returns the process exit status; it throws std::exception with a message for the user on failure.
struct CommandGroup {
  const char* name;
  const char* summary;
  int (*run)(const Args& args);
};

// Thrown for a command line that does not parse; main prints the usage with it.
struct UsageError {
  std::string message;
};

}  // namespace pbtool
