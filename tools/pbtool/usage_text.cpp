/*
 * Formats the version line and three levels of help: all groups, one group's verbs, and one
 * command's options. Each level collects name and summary pairs from the command tables and passes
 * them to PrintRows, which aligns them. Help goes to the stream the caller passes, while the
 * version goes to standard output.
 */
#include "usage_text.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/program_info.h"

namespace pbtool {
namespace {

// Puts a space only between two non-empty parts, so a command without a verb or operands leaves no
// stray blank.
std::string Joined(std::string a, const std::string& b) {
  return b.empty() ? a : a.empty() ? b : a + " " + b;
}

// A name and its summary per row, the summaries in one column.
using TRows = std::vector<std::pair<std::string, const char*>>;

void PrintRows(std::FILE* out, const char* title, const TRows& rows) {
  // An empty table prints no title either.
  if (rows.empty()) return;
  // The longest name sets the column: beside a name of four characters, "ab" gets two spaces of
  // padding plus the fixed gap of two.
  size_t width = 0;
  for (const auto& [name, summary] : rows) width = std::max(width, name.size());
  std::fprintf(out, "\n%s:\n", title);
  for (const auto& [name, summary] : rows)
    std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), name.c_str(), summary);
}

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
  TRows rows;
  for (const TCommandGroup* group : groups) rows.emplace_back(group->Name, group->Summary);
  PrintRows(out, "groups", rows);
  std::fprintf(out,
               "\nOptions take \"--name value\" or \"--name=value\"; \"--\" ends the options.\n"
               "Groups that read the installation's files take \"--bin DIR\" anywhere.\n");
}

void PrintGroupUsage(std::FILE* out, const TCommandGroup& group) {
  // A single-command group has no verb to list, so its one command's usage is shown instead.
  if (IsSingleCommand(group)) return PrintCommandUsage(out, group, group.Commands.front());
  std::fprintf(out, "usage: pbtool %s VERB [OPERANDS] [OPTIONS]\n%s\n", group.Name, group.Summary);
  TRows rows;
  for (const TCommand& command : group.Commands)
    rows.emplace_back(Joined(command.Verb, command.Operands), command.Summary);
  PrintRows(out, "verbs", rows);
  std::fprintf(out, "\npbtool %s VERB --help shows a verb's options.\n", group.Name);
}

void PrintCommandUsage(std::FILE* out, const TCommandGroup& group, const TCommand& command) {
  // A copy, because the installation option is added for this output only and the shared table
  // must not grow.
  std::vector<TOption> options = command.Options;
  if (group.ReadsInstallation) options.push_back(kInstallationOption);
  std::string line = Joined("pbtool " + CommandName(group, command), command.Operands);
  // Tested after that addition, so a command with no options of its own still shows [OPTIONS] when
  // its group reads the installation.
  if (!options.empty()) line += " [OPTIONS]";
  std::fprintf(out, "usage: %s\n%s\n", line.c_str(), command.Summary);
  TRows rows;
  for (const TOption& option : options)
    rows.emplace_back(Joined(option.Name, option.Value), option.Summary);
  PrintRows(out, "options", rows);
}

}  // namespace pbtool
