#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>

#include "argument_values.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/settings.h"
#include "invocation.h"
#include "operand_pattern.h"
#include "usage_error.h"
#include "usage_text.h"

namespace pbtool {
namespace {

// "--name", "--name=value" or "-x"; a lone "-" (stdin) and "-1" (a number) are operands.
bool IsOptionWord(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' &&
         (arg[1] == '-' || std::isalpha(static_cast<unsigned char>(arg[1])));
}

bool IsHelpWord(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

TCommandLine::TCommandLine(std::span<const TCommandGroup* const> groups) : FGroups(groups) {}

int TCommandLine::Run(const std::vector<std::string>& args) {
  TRequest request;
  try {
    request = Parse(args);
  } catch (const UsageError& error) {
    return UsageFailure(error.what());
  }
  if (request == TRequest::Help) {
    PrintUsage(stdout);
    return 0;
  }
  if (request == TRequest::Version) {
    PrintVersion();
    return 0;
  }
  try {
    RunCommand();
    return 0;
  } catch (const UsageError& error) {
    return UsageFailure(error.what());
  } catch (const std::runtime_error& error) {
    return Failure(error.what());
  } catch (const std::bad_alloc&) {
    return Failure("out of memory");
  } catch (const std::exception&) {
    // Library-internal texts ("stoi", "vector::_M_range_check") mean nothing to the user.
    return Failure("internal error");
  }
}

TCommandLine::TRequest TCommandLine::Parse(const std::vector<std::string>& args) {
  const bool helpAsked = std::any_of(args.begin(), std::find(args.begin(), args.end(), "--"),
                                     [](const std::string& arg) { return IsHelpWord(arg); });
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (IsHelpWord(arg) || (!FGroup && arg == "help"))) {
      return TRequest::Help;
    } else if (!optionsEnded && !FGroup && arg == "--version") {
      return TRequest::Version;
    } else if (!optionsEnded && IsOptionWord(arg)) {
      try {
        TakeOption(arg, args, i);
      } catch (const UsageError&) {
        // Whoever asks for help gets it, whatever else the line holds.
        if (!helpAsked) throw;
      }
    } else {
      TakeWord(arg);
    }
  }
  Check();
  return TRequest::Command;
}

void TCommandLine::TakeOption(const std::string& arg, const std::vector<std::string>& args,
                              size_t& next) {
  const size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  const TOption* option = FindOption(name);
  if (!option) throw UsageError("unknown option " + name);
  std::string value;
  if (*option->Value == '\0') {
    if (equals != std::string::npos) throw UsageError(name + " takes no value");
  } else if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (next + 1 < args.size()) {
    value = args[++next];
  } else {
    throw UsageError(name + " needs " + option->Value);
  }
  if (option == &kInstallationOption)
    FInstallation = value;
  else
    FOptions[name] = value;
}

void TCommandLine::TakeWord(const std::string& word) {
  if (!FGroup) {
    for (const TCommandGroup* group : FGroups)
      if (word == group->Name) FGroup = group;
    if (!FGroup) throw UsageError("unknown group \"" + word + "\"");
    if (IsSingleCommand(*FGroup)) FCommand = &FGroup->Commands.front();
  } else if (!FCommand) {
    for (const TCommand& command : FGroup->Commands)
      if (word == command.Verb) FCommand = &command;
    if (!FCommand) throw UsageError("unknown verb \"" + word + "\"");
  } else {
    FOperands.push_back(word);
  }
}

const TOption* TCommandLine::FindOption(const std::string& name) const {
  if (name == kInstallationOption.Name && (!FGroup || FGroup->ReadsInstallation))
    return &kInstallationOption;
  if (!FCommand) return nullptr;
  for (const TOption& option : FCommand->Options)
    if (name == option.Name) return &option;
  return nullptr;
}

void TCommandLine::Check() const {
  if (!FGroup) throw UsageError("missing group");
  if (!FCommand) throw UsageError("missing verb");
  if (FInstallation && !FGroup->ReadsInstallation)
    throw UsageError(std::string("unknown option ") + kInstallationOption.Name);
  if (!TOperandPattern(FCommand->Operands).Accepts(FOperands.size()))
    throw UsageError(std::string("wrong number of operands (") +
                     (*FCommand->Operands ? FCommand->Operands : "none") + ")");
}

void TCommandLine::RunCommand() const {
  if (FInstallation) {
    const std::filesystem::path folder = std::filesystem::absolute(*FInstallation);
    RequireFolder(folder);
    foundation::TAppFolders::SetExecutableDir(folder);
  }
  if (FGroup->ReadsInstallation) foundation::InitSettings();
  FCommand->Run(TInvocation(Scope(), FOperands, FOptions));
}

std::string TCommandLine::Scope() const {
  if (FCommand) return CommandName(*FGroup, *FCommand);
  return FGroup ? FGroup->Name : "";
}

void TCommandLine::PrintUsage(std::FILE* out) const {
  if (FCommand)
    PrintCommandUsage(out, *FGroup, *FCommand);
  else if (FGroup)
    PrintGroupUsage(out, *FGroup);
  else
    PrintOverview(out, FGroups);
}

int TCommandLine::UsageFailure(const char* message) const {
  const std::string scope = Scope();
  std::fprintf(stderr, "pbtool: %s%s%s\n", scope.c_str(), scope.empty() ? "" : ": ", message);
  PrintUsage(stderr);
  return 2;
}

int TCommandLine::Failure(const char* message) const {
  std::fflush(stdout);
  std::fprintf(stderr, "pbtool: %s: %s\n", Scope().c_str(), message);
  return 1;
}

}  // namespace pbtool
