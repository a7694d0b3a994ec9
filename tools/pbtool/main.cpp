/*
 * Starts the tool: the command groups are gathered in one array, TCommandLine runs the arguments
 * against them, and its answer becomes the exit code.
 */
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "usage_text.h"

namespace pbtool {
namespace {

const TCommandGroup& VersionGroup() {
  // Built on the first call and kept until the program ends, so main can hold its address.
  static const TCommandGroup group{
      "version",
      "print the program version",
      false,
      {{"", "", "print the program's name and version", {}, [](const TInvocation&) {
          PrintVersion();
        }}}};
  return group;
}

}  // namespace
}  // namespace pbtool

int main(int argc, char* argv[]) {
  using namespace pbtool;
  // Each capability adds its group here, in the order the help lists them.
  const TCommandGroup* const groups[] = {
      &VersionGroup(), &SettingsGroup(), &SignGroup(), &SfsGroup(),   &FontsGroup(), &StorGroup(),
      &ImageGroup(),   &BitmapGroup(),   &HckGroup(),  &SoapGroup(),  &LangGroup(),  &RenderGroup(),
      &NvbGroup(),     &PkgGroup(),      &DocGroup(),  &AlbumGroup(), &DefGroup(),   &SampleGroup(),
  };
  // argv[0], the program's own name, is left out.
  return TCommandLine(groups).Run(std::vector<std::string>(argv + 1, argv + argc));
}
