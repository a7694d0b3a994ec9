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

// settings_command.cpp
int RunSettings(const Args& args);
int RunSign(const Args& args);

// sfs_command.cpp
int RunSfs(const Args& args);

// fonts_command.cpp
int RunFonts(const Args& args);

// image_command.cpp
int RunImage(const Args& args);

// bitmap_command.cpp
int RunBitmap(const Args& args);

// image_info_command.cpp: "image info" and "image thumb"
int RunImageInfo(const Args& args);

// hck_command.cpp
int RunHck(const Args& args);

// soap_command.cpp
int RunSoap(const Args& args);

// stor_command.cpp
int RunStor(const Args& args);

// render_command.cpp
int RunRender(const Args& args);

// lang_command.cpp
int RunLang(const Args& args);

// pkg_command.cpp
int RunPkg(const Args& args);

// pkg_archive_command.cpp
int RunNvb(const Args& args);

// doc_command.cpp
int RunDoc(const Args& args);

// album_command.cpp
int RunAlbum(const Args& args);

}  // namespace pbtool
