/*
 * Runs a table of command lines through TCommandLine and checks the exit status, the first line of
 * each output stream and what reached the command. Two made-up groups stand in for the real ones,
 * and their handlers either note the call in the global gSeen or throw. The loop clears gSeen,
 * runs one case with both streams captured, then compares. Which checks apply depends on the
 * case's status and on which expected texts are empty.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "invocation.h"
#include "usage_error.h"

namespace pbtool {
namespace {

// What the last command run was given.
struct TSeen {
  bool Ran = false;
  std::vector<std::string> Operands;
  std::map<std::string, std::string> Options;
};
TSeen gSeen;

void Record(const TInvocation& call) {
  gSeen.Ran = true;
  gSeen.Operands = call.Operands();
  // Only options that were given get an entry, so a flag such as --raw appears with an empty value
  // while an absent option has no key.
  for (const char* name : {"--level", "--raw"})
    if (const auto value = call.Value(name)) gSeen.Options[name] = *value;
  // The result is dropped; the call is here for its range check. It comes after the recording, so
  // "--level x" ends in status 2 with gSeen already filled.
  if (call.Has("--level")) call.Number("--level", 0, 0, 9);
}

void Fail(const TInvocation& call) { throw std::runtime_error(call.Operand(0) + ": is damaged"); }
// at(1) on an empty vector throws std::out_of_range, whose library text must not reach the user:
// the "bug" case expects "internal error" instead, while the runtime_error from Fail is shown in
// full.
void Internal(const TInvocation&) { std::vector<int>().at(1); }

const TCommandGroup kBox{"box",
                         "things in boxes",
                         false,
                         {{"put",
                           "FILE [NAME...]",
                           "put a file",
                           {{"--level", "N", "how deep"}, {"--raw", "", "as it is"}},
                           Record},
                          {"fail", "FILE", "fail on FILE", {}, Fail},
                          {"bug", "", "fail inside", {}, Internal}}};
// The empty verb makes the group itself the command, so "home" runs without a verb. With true here
// --bin is accepted after the group; box has false and reports it as an unknown option.
const TCommandGroup kHome{"home", "the installation", true, {{"", "", "show it", {}, Record}}};
const TCommandGroup* const kGroups[] = {&kBox, &kHome};

struct TLineCase {
  const char* Name;
  std::vector<std::string> Args;
  int Status;
  const char* Out;  // the first line on stdout
  const char* Err;  // the first line on stderr
  // In a case with status 2 only emptiness counts: a non-empty list says that the command ran
  // before the error was found.
  std::vector<std::string> Operands;
  std::map<std::string, std::string> Options;
};

// Without a newline find gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLineTest, ParsesChecksAndAnswersByTheTables) {
  const TLineCase cases[] = {
      {"operands and options",
       {"box", "put", "f", "--level", "3", "n"},
       0,
       "",
       "",
       {"f", "n"},
       {{"--level", "3"}}},
      {"option before operands, = form",
       {"box", "put", "--level=4", "--raw", "f"},
       0,
       "",
       "",
       {"f"},
       {{"--level", "4"}, {"--raw", ""}}},
      {"-- ends the options", {"box", "put", "--", "--raw", "-"}, 0, "", "", {"--raw", "-"}, {}},
      {"a negative number is an operand", {"box", "put", "-1"}, 0, "", "", {"-1"}, {}},
      {"help of all", {"--help"}, 0, "usage: pbtool GROUP [VERB] [OPERANDS] [OPTIONS]", "", {}, {}},
      {"help of a group",
       {"box", "--help"},
       0,
       "usage: pbtool box VERB [OPERANDS] [OPTIONS]",
       "",
       {},
       {}},
      {"help after operands",
       {"box", "put", "f", "--no-such", "--help"},
       0,
       "usage: pbtool box put FILE [NAME...] [OPTIONS]",
       "",
       {},
       {}},
      {"help of a one-command group",
       {"home", "-h"},
       0,
       "usage: pbtool home [OPTIONS]",
       "",
       {},
       {}},
      {"missing group", {}, 2, "", "pbtool: missing group", {}, {}},
      {"unknown group", {"crate"}, 2, "", "pbtool: unknown group \"crate\"", {}, {}},
      {"missing verb", {"box"}, 2, "", "pbtool: box: missing verb", {}, {}},
      {"unknown verb", {"box", "take"}, 2, "", "pbtool: box: unknown verb \"take\"", {}, {}},
      {"unknown option",
       {"box", "put", "f", "--deep"},
       2,
       "",
       "pbtool: box put: unknown option --deep",
       {},
       {}},
      {"value missing",
       {"box", "put", "f", "--level"},
       2,
       "",
       "pbtool: box put: --level needs N",
       {},
       {}},
      {"value on a flag",
       {"box", "put", "f", "--raw=yes"},
       2,
       "",
       "pbtool: box put: --raw takes no value",
       {},
       {}},
      {"too few operands",
       {"box", "put"},
       2,
       "",
       "pbtool: box put: wrong number of operands (FILE [NAME...])",
       {},
       {}},
      {"bad number from the command",
       {"box", "put", "f", "--level", "x"},
       2,
       "",
       "pbtool: box put: --level takes a whole number from 0 to 9, not \"x\"",
       {"f"},
       {{"--level", "x"}}},
      {"--bin where the group reads no installation",
       {"box", "put", "f", "--bin", "."},
       2,
       "",
       "pbtool: box put: unknown option --bin",
       {},
       {}},
      {"--bin before the group", {"--bin", ".", "home"}, 0, "", "", {}, {}},
      {"--bin of a missing folder", {"home", "--bin=no-such-folder"}, 1, "", "", {}, {}},
      {"failure", {"box", "fail", "a.box"}, 1, "", "pbtool: box fail: a.box: is damaged", {}, {}},
      {"no internal text", {"box", "bug"}, 1, "", "pbtool: box bug: internal error", {}, {}},
  };
  for (const TLineCase& c : cases) {
    gSeen = {};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = TCommandLine(kGroups).Run(c.Args);
    // Both captures end before the first EXPECT, so that failure messages are not swallowed.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.Status) << c.Name;
    EXPECT_EQ(FirstLine(out), c.Out) << c.Name;
    // A failing case with an empty Err leaves stderr unchecked, as for the missing folder; a
    // successful one must leave its first line empty.
    if (*c.Err != '\0' || c.Status == 0) {
      EXPECT_EQ(FirstLine(err), c.Err) << c.Name;
    }
    if (c.Status == 2) {
      // A usage error prints its message first and the usage on the second line. rfind with
      // position 0 matches only at the start.
      EXPECT_EQ(err.substr(err.find('\n') + 1).rfind("usage: pbtool", 0), 0u) << c.Name;
      EXPECT_EQ(gSeen.Ran, !c.Operands.empty()) << c.Name << ": ran before the check";
    }
    // Help also ends with 0 but prints a usage line, so an empty Out marks the cases where the
    // command must have run.
    if (c.Status == 0 && c.Out[0] == '\0') {
      EXPECT_TRUE(gSeen.Ran) << c.Name;
      EXPECT_EQ(gSeen.Operands, c.Operands) << c.Name;
      EXPECT_EQ(gSeen.Options, c.Options) << c.Name;
    }
  }
}

}  // namespace
}  // namespace pbtool
