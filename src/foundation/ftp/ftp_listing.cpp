/*
 * Turns a line of a directory listing into the folder name it carries, or into nothing, and
 * searches a list of lines for one name. The caller says whether the lines are in machine form;
 * among classic lines the first character and the third field tell Unix from DOS. No state is kept
 * from one line to the next.
 */
#include "foundation/ftp/ftp_listing.h"

#include <cctype>

namespace foundation {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text after the first `count` blank-separated fields; `fields` receives those fields.
std::string_view AfterFields(std::string_view line, size_t count,
                             std::vector<std::string_view>& fields) {
  size_t pos = 0;
  for (size_t i = 0; i < count; ++i) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    // Pushed even when the line has ended, as an empty view, so the caller finds `count` fields
    // and may index them without a check.
    fields.push_back(line.substr(start, pos - start));
  }
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  return line.substr(pos);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> MachineFolder(std::string_view line) {
  // In "type=dir;size=0; My Docs" the first blank ends the facts and the name is "My Docs". The
  // types cdir and pdir do not match, so the listed folder and its parent are left out.
  if (Upper(line).find("TYPE=DIR") == std::string::npos) return std::nullopt;
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::string_view name = line.substr(blank + 1);
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  return std::string(name);
}

std::optional<std::string> ClassicFolder(std::string_view line) {
  std::vector<std::string_view> fields;
  bool folder = line.starts_with('d');
  std::string_view name;
  if (folder) {
    name = AfterFields(line, 8, fields);
  } else {
    std::vector<std::string_view> dos;
    const std::string_view dosName = AfterFields(line, 3, dos);
    const std::string_view third = dos[2];
    const bool isDir = Upper(third) == "<DIR>";
    // The third field of a DOS line is <DIR> or a file's size. In "-rw-r--r-- 1 u g 10 Jan 1 10:00
    // a" it is "u", so the name is taken after eight fields instead.
    if (isDir || (!third.empty() && std::isdigit(static_cast<unsigned char>(third[0])))) {
      folder = isDir;
      name = dosName;
    } else {
      name = AfterFields(line, 8, fields);
    }
  }
  // A link "lib -> /usr/lib" gives "lib"; the target is cut off.
  const size_t arrow = name.find(" ->");
  if (arrow != std::string_view::npos) {
    name = name.substr(0, arrow);
    folder = true;
  }
  if (!folder) return std::nullopt;
  return std::string(name);
}

}  // namespace

std::optional<std::string> TFtpListing::FolderName(std::string_view line, bool machine) {
  return machine ? MachineFolder(line) : ClassicFolder(line);
}

bool TFtpListing::HasFolder(const std::vector<std::string>& lines, std::string_view name,
                            bool machine) {
  const std::string wanted = Upper(name);
  for (const std::string& line : lines) {
    const std::optional<std::string> folder = FolderName(line, machine);
    if (folder && Upper(*folder) == wanted) return true;
  }
  return false;
}

}  // namespace foundation
