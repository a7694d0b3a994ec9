/*
 * Converts container text between UTF-8 and Windows-1252 through the platform codec; a character
 * without a Windows-1252 form is reported as an empty optional or as an exception, whichever the
 * caller chose.
 */
#include "packages/container/sfs_text.h"

#include "packages/container/sfs_error.h"
#include "platform/cp1252.h"

namespace packages {

std::optional<std::string> ToAnsi(std::string_view utf8) {
  std::string ansi;
  if (!platform::TryUtf8ToCp1252(utf8, ansi)) return std::nullopt;
  return ansi;
}

std::string ToAnsiOrThrow(std::string_view utf8, std::string_view what) {
  auto ansi = ToAnsi(utf8);
  if (!ansi)
    throw ESFSError(std::string(what) + " \"" + std::string(utf8) +
                    "\" has characters that Windows-1252 cannot hold.");
  return *ansi;
}

std::string FromAnsi(std::string_view ansi) { return platform::Cp1252ToUtf8(ansi); }

}  // namespace packages
