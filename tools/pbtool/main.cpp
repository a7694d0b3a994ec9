#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "commands.h"
#include "platform/program_info.h"

namespace pbtool {
namespace {

// Each capability adds its group here, in the order the help lists them.
constexpr CommandGroup kGroups[] = {
    {"version", "print the program version",
     [](const Args&) {
       std::printf("%s\n", platform::ProgramTitle().c_str());
       return 0;
     }},
    {"settings", "show the installation's settings and server list", RunSettings},
    {"sign", "print the request signature of a text", RunSign},
    {"sfs", "make, inspect, fill and repair single-file containers; import, export trees", RunSfs},
    {"fonts", "dump a font file, make one holding the glyphs of a text", RunFonts},
    {"stor", "list, extract, add, delete streams of a STOR archive; compact it", RunStor},
    {"image", "decode and encode pictures; show a picture's date, camera and profile; thumbnails",
     RunImage},
    {"bitmap", "rotate, flip, downsample, convolve or stretch a PNG picture", RunBitmap},
    {"hck", "pack and unpack bytes with the HCK codec chain", RunHck},
    {"soap", "decode and encode web-service cache files; call a web-service operation or wrapper",
     RunSoap},
    {"lang", "check a language file, show a window's texts in a language", RunLang},
    {"render", "render a shape tree given as engine XML at a scale into a PNG picture", RunRender},
    {"nvb",
     "show and extract tail-directory album archives; show a definition's info header; list "
     "and edit a template index; open a project package into a folder",
     RunNvb},
    {"pkg",
     "unpack, list and zip packages; show a project store, save a folder into one; unpack a "
     "template, open resources, make an image package",
     RunPkg},
    {"doc", "show a document archive's pages and settings, render a page, print pages to PDF",
     RunDoc},
};

void PrintHelp() {
  std::printf("%s command-line tool for the program's file formats and services\n\n",
              platform::ProgramTitle().c_str());
  std::printf("usage: pbtool --version | --help | <group> [arguments]\n\ngroups:\n");
  for (const CommandGroup& group : kGroups) std::printf("  %-10s %s\n", group.name, group.summary);
}

int Run(std::span<char*> argv) {
  if (argv.size() < 2) {
    PrintHelp();
    return 2;
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h" || first == "help") {
    PrintHelp();
    return 0;
  }
  if (first == "--version") return kGroups[0].run({});
  for (const CommandGroup& group : kGroups) {
    if (first == group.name) return group.run(Args(argv.begin() + 2, argv.end()));
  }
  std::fprintf(stderr, "pbtool: unknown command \"%s\" (see pbtool --help)\n", first.c_str());
  return 2;
}

}  // namespace
}  // namespace pbtool

int main(int argc, char* argv[]) {
  try {
    return pbtool::Run(std::span<char*>(argv, static_cast<size_t>(argc)));
  } catch (const pbtool::UsageError& error) {
    std::fprintf(stderr, "pbtool: %s (see pbtool --help)\n", error.message.c_str());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pbtool: %s\n", error.what());
    return 1;
  }
}
