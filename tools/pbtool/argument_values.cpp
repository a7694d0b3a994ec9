#include "argument_values.h"

#include <charconv>
#include <fstream>
#include <iostream>

#include "usage_error.h"

namespace pbtool {

int64_t WholeNumber(std::string_view text, std::string_view what, int64_t least, int64_t most) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least ||
      value > most)
    throw UsageError(std::string(what) + " takes a whole number from " + std::to_string(least) +
                     " to " + std::to_string(most) + ", not \"" + std::string(text) + "\"");
  return value;
}

void RequireFile(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("no file " + file.string());
}

void RequireFolder(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder))
    throw std::runtime_error("no folder " + folder.string());
}

std::vector<std::string> ReadSecretLines(const std::string& file, size_t count) {
  std::ifstream opened;
  if (file != "-") {
    opened.open(file);
    if (!opened) throw std::runtime_error("cannot read the password file " + file);
  }
  std::istream& in = file == "-" ? std::cin : opened;
  std::vector<std::string> lines(count);
  for (std::string& line : lines) {
    if (!std::getline(in, line)) break;
    if (line.ends_with('\r')) line.pop_back();
  }
  if (in.bad()) throw std::runtime_error("cannot read the password file " + file);
  return lines;
}

std::string ReadSecretFile(const std::string& file) { return ReadSecretLines(file, 1).front(); }

}  // namespace pbtool
