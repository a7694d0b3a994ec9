#include "usage_text.h"

#include <algorithm>

#include "platform/program_info.h"

namespace pbtool {
namespace {

std::string Joined(std::string a, const std::string& b) {
  return b.empty() ? a : a.empty() ? b : a + " " + b;
}

void PrintRows(std::FILE* out, const char* title, const std::vector<std::string>& left,
               const std::vector<const char*>& right) {
  if (left.empty()) return;
  size_t width = 0;
  for (const std::string& text : left) width = std::max(width, text.size());
  std::fprintf(out, "\n%s:\n", title);
  for (size_t i = 0; i < left.size(); ++i)
    std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), left[i].c_str(), right[i]);
}

std::string OptionText(const TOption& option) { return Joined(option.Name, option.Value); }

}  // namespace

std::string CommandName(const TCommandGroup& group, const TCommand& command) {
  return Joined(group.Name, command.Verb);
}

void PrintVersion() { std::printf("%s\n", platform::ProgramTitle().c_str()); }

void PrintOverview(std::FILE* out, std::span<const TCommandGroup* const> groups) {
  std::fprintf(out,
               "usage: pbtool GROUP [VERB] [OPERANDS] [OPTIONS]\n"
               "       pbtool GROUP --help | pbtool GROUP VERB --help | pbtool --version\n"
               "%s command-line tool for the program's file formats and services\n",
               platform::ProgramTitle().c_str());
  std::vector<std::string> names;
  std::vector<const char*> summaries;
  for (const TCommandGroup* group : groups) {
    names.push_back(group->Name);
    summaries.push_back(group->Summary);
  }
  PrintRows(out, "groups", names, summaries);
  std::fprintf(out,
               "\nOptions take \"--name value\" or \"--name=value\"; \"--\" ends the options.\n"
               "Groups that read the installation's files take \"--bin DIR\" anywhere.\n");
}

void PrintGroupUsage(std::FILE* out, const TCommandGroup& group) {
  if (IsSingleCommand(group)) return PrintCommandUsage(out, group, group.Commands.front());
  std::fprintf(out, "usage: pbtool %s VERB [OPERANDS] [OPTIONS]\n%s\n", group.Name, group.Summary);
  std::vector<std::string> verbs;
  std::vector<const char*> summaries;
  for (const TCommand& command : group.Commands) {
    verbs.push_back(Joined(command.Verb, command.Operands));
    summaries.push_back(command.Summary);
  }
  PrintRows(out, "verbs", verbs, summaries);
  std::fprintf(out, "\npbtool %s VERB --help shows a verb's options.\n", group.Name);
}

void PrintCommandUsage(std::FILE* out, const TCommandGroup& group, const TCommand& command) {
  std::vector<TOption> options = command.Options;
  if (group.ReadsInstallation) options.push_back(kInstallationOption);
  std::string line = Joined("pbtool " + CommandName(group, command), command.Operands);
  if (!options.empty()) line += " [OPTIONS]";
  std::fprintf(out, "usage: %s\n%s\n", line.c_str(), command.Summary);
  std::vector<std::string> names;
  std::vector<const char*> summaries;
  for (const TOption& option : options) {
    names.push_back(OptionText(option));
    summaries.push_back(option.Summary);
  }
  PrintRows(out, "options", names, summaries);
}

}  // namespace pbtool
