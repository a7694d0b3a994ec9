#pragma once

#include <vector>

namespace pbtool {

class TInvocation;

// One option of a command: a flag when Value is "", else it takes a value ("--level N",
// "--level=N").
struct TOption {
  const char* Name;
  const char* Value;
  const char* Summary;
};

// One verb of a group. Operands is written as the usage shows it ("FILE [FOLDER]",
// "URL SERVICE OPERATION [NAME=VALUE...]"); the command line is checked against it and against
// Options before Run, so a command only sees arguments that fit. Run throws on failure.
struct TCommand {
  const char* Verb;  // empty for a group that is one command ("pbtool render ...")
  const char* Operands;
  const char* Summary;
  std::vector<TOption> Options;
  void (*Run)(const TInvocation& call);
};

// A group of commands ("pbtool sfs ..."); the help, the usage texts and the argument checks all
// come from this table.
struct TCommandGroup {
  const char* Name;
  const char* Summary;
  bool ReadsInstallation;  // takes "--bin DIR" and reads that installation's settings
  std::vector<TCommand> Commands;
};

// The option of every command of a group that reads the installation, accepted anywhere.
inline constexpr TOption kInstallationOption{
    "--bin", "DIR", "the installation's bin/ folder to read (by default pbtool's own)"};

// A group whose one command has no verb of its own.
inline bool IsSingleCommand(const TCommandGroup& group) {
  return group.Commands.size() == 1 && *group.Commands.front().Verb == '\0';
}

}  // namespace pbtool
