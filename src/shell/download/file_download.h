#pragma once

#include <filesystem>
#include <string>

namespace shell {

// One file of a template download.
struct TfileDownload {
  std::string RemotePath;  // folders separated by "/", the last part the file name
  std::filesystem::path LocalPath;
  bool AskBeforeKeeping = false;
};

}  // namespace shell
