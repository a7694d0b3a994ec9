#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace foundation {

// A built-in password, key or seed that the installation's secrets file lacks.
class ESecretMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The installation's built-in passwords, keys and seeds ("secrets.cfg" beside the executable,
// an INI file). The program holds none of them; their values are never logged.
class TSecrets {
 public:
  static std::filesystem::path DefaultFile();

  // The non-empty value of [section] key; raises ESecretMissing naming the file, the section
  // and the key (never a value).
  static std::string Read(std::string_view section, std::string_view key);
  static std::string Read(const std::filesystem::path& file, std::string_view section,
                          std::string_view key);
};

}  // namespace foundation
