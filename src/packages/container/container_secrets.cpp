/*
 * Finds the installation's secrets file and looks the hint key up in it at each request, so a path
 * set later applies from the next request on. The path is shared between threads under gMutex.
 */
#include "packages/container/container_secrets.h"

#include <mutex>

#include "packages/container/sfs_error.h"
#include "platform/ini_file.h"

namespace packages {
namespace {

constexpr const char* kSection = "CONTAINER";
constexpr const char* kHintKey = "HINTKEY";

std::mutex gMutex;
std::filesystem::path gSecretsFile;

std::filesystem::path DefaultSecretsFile() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link to the running program cannot be read, the name is left relative to the working
  // directory.
  return error ? std::filesystem::path("secrets.cfg") : exe.parent_path() / "secrets.cfg";
}

}  // namespace

void SetContainerSecretsFile(const std::filesystem::path& path) {
  std::lock_guard lock(gMutex);
  gSecretsFile = path;
}

std::filesystem::path ContainerSecretsFile() {
  std::lock_guard lock(gMutex);
  // Setting an empty path therefore brings the default back.
  return gSecretsFile.empty() ? DefaultSecretsFile() : gSecretsFile;
}

std::string ContainerHintKey() {
  const auto file = ContainerSecretsFile();
  const std::string value = platform::TIniFile(file).ReadString(kSection, kHintKey, "");
  if (value.empty())
    throw ESFSError(std::string("Setting ") + kHintKey + " of section [" + kSection +
                    "] is missing in " + file.string() + ".");
  return value;
}

}  // namespace packages
