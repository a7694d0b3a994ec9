#pragma once

#include <filesystem>
#include <string>

namespace packages {

// The container engine's built-in texts live in the installation's secrets file
// (bin/secrets.cfg, section [CONTAINER]); the code holds none of them.

// The secrets file to read; by default "secrets.cfg" beside the running executable.
void SetContainerSecretsFile(const std::filesystem::path& path);
std::filesystem::path ContainerSecretsFile();

// The key text that enciphers the hint question of a password header ([CONTAINER] HINTKEY).
// Raises ESFSError when the file or the value is missing.
std::string ContainerHintKey();

}  // namespace packages
