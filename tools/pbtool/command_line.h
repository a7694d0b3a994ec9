#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "command_table.h"

namespace pbtool {

// Reads pbtool's arguments against the command tables and runs the command they name.
// "--help" anywhere shows the usage of what precedes it on stdout (exit 0). A usage error prints
// one line and the usage on stderr (exit 2) before the command runs, so nothing is written. A
// failure of the command prints "pbtool: COMMAND: why" on stderr (exit 1).
//
//   return TCommandLine(kGroups).Run(Args(argv + 1, argv + argc));
class TCommandLine {
 public:
  explicit TCommandLine(std::span<const TCommandGroup* const> groups);

  int Run(const std::vector<std::string>& args);

 private:
  enum class TRequest { Help, Version, Command };

  TRequest Parse(const std::vector<std::string>& args);
  void TakeOption(const std::string& arg, const std::vector<std::string>& args, size_t& next);
  void TakeWord(const std::string& word);
  const TOption* FindOption(const std::string& name) const;
  void Check() const;
  void RunCommand() const;
  std::string Scope() const;
  void PrintUsage(std::FILE* out) const;
  int UsageFailure(const char* message) const;
  int Failure(const char* message) const;

  std::span<const TCommandGroup* const> FGroups;
  const TCommandGroup* FGroup = nullptr;
  const TCommand* FCommand = nullptr;
  std::vector<std::string> FOperands;
  std::map<std::string, std::string, std::less<>> FOptions;
  std::optional<std::string> FInstallation;
};

}  // namespace pbtool
