/*
 * Loads two folder lists from an INI file, lets callers extend them in memory and writes them back
 * when the object is destroyed. Add refuses what the line-based format cannot hold, and Save
 * builds the whole text before replacing the file. The lists have no lock; only the creation of
 * the shared instance is guarded. MinimizePathText is independent of this state and merely
 * shortens a path for display.
 */
#include "foundation/settings/mru.h"

#include <mutex>
#include <utility>

#include "platform/cp1252.h"
#include "platform/ini_file.h"
#include "platform/name_case.h"
#include "platform/safe_file.h"

namespace foundation {
namespace fs = std::filesystem;
namespace {

constexpr const char* kImages = "IMAGES";
constexpr const char* kProjects = "PROJECTS";
constexpr std::string_view kEllipsis = "...";

// The keys are dropped and only the values kept; AppendSection numbers the entries again from 0 by
// their position.
std::vector<std::string> ReadList(const platform::TIniFile& file, const char* section) {
  std::vector<std::string> list;
  for (auto& [key, value] : file.ReadSectionValues(section)) list.push_back(std::move(value));
  return list;
}

void AppendSection(std::string& text, const char* section, const std::vector<std::string>& list) {
  text += std::string("[") + section + "]\r\n";
  for (size_t i = 0; i < list.size(); ++i) text += std::to_string(i) + "=" + list[i] + "\r\n";
}

// The byte offsets at which UTF-8 characters start, and the text's size last.
std::vector<size_t> CharacterStarts(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t pos = 0; pos < text.size();) {
    starts.push_back(pos);
    char32_t cp;
    const size_t length = platform::DecodeUtf8At(text, pos, cp);
    // A length of 0 means that no character could be decoded here; stepping one byte keeps the
    // loop from running forever on malformed text.
    pos += length == 0 ? 1 : length;
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace

TMRU::TMRU(fs::path fileName) : FileName(std::move(fileName)) {
  try {
    const platform::TIniFile file(FileName);
    Images = ReadList(file, kImages);
    Projects = ReadList(file, kProjects);
  } catch (const std::exception&) {
    // The failure may come after Images was filled, so both lists are cleared to keep them from
    // being half loaded.
    Images.clear();
    Projects.clear();
  }
}

TMRU::~TMRU() {
  // An exception leaving a destructor would end the program, so a failed save is swallowed here.
  try {
    Save();
  } catch (const std::exception&) {
    // The previous file stays as it was.
  }
}

TMRU& TMRU::GetInstance(const fs::path& fileName) {
  static std::once_flag once;
  static std::unique_ptr<TMRU> instance;
  // call_once lets concurrent first callers share one instance. The static unique_ptr owns it, and
  // its destruction at exit triggers the save.
  std::call_once(once, [&] { instance = std::make_unique<TMRU>(fileName); });
  return *instance;
}

void TMRU::Add(bool images, std::string_view folder) {
  // A line break would split the entry into two lines of the INI file and corrupt the list on the
  // next read.
  if (folder.find_first_of("\r\n") != std::string_view::npos) return;
  std::vector<std::string>& list = images ? Images : Projects;
  // A known folder keeps its position and its first spelling; it is not moved to the end.
  for (const std::string& known : list)
    if (platform::SameNameNoCase(known, folder)) return;
  list.emplace_back(folder);
}

// Written as UTF-8 with a byte order mark, so any folder name can be stored; the reader also
// takes the Windows-1252 files of older versions.
void TMRU::Save() const {
  std::string text = "\xEF\xBB\xBF";
  AppendSection(text, kImages, Images);
  AppendSection(text, kProjects, Projects);
  platform::SafeSaveFile(FileName, text);
}

std::string TMRU::MinimizePathText(std::string_view path,
                                   const std::function<int(std::string_view)>& textWidth,
                                   int width) {
  if (textWidth(path) <= width) return std::string(path);
  const size_t separator = path.find_last_of("/\\");
  // The separator itself belongs to the tail. Without one the head is empty, the next loop does
  // not run and the whole path is cut from its start.
  const size_t tailStart = separator == std::string_view::npos ? 0 : separator;
  const std::string_view head = path.substr(0, tailStart);
  const std::string_view tail = path.substr(tailStart);
  const std::vector<size_t> headStarts = CharacterStarts(head);
  // Drops whole characters from the end of the head, at least one, until the text fits. If each
  // character is 1 wide and width is 16, "/home/ana/photos/trip" (21) becomes "/home/an.../trip":
  // 8 + 3 + 5.
  for (size_t n = headStarts.size() - 1; n-- > 0;) {
    std::string candidate = std::string(head.substr(0, headStarts[n])) + std::string(kEllipsis);
    candidate += tail;
    if (textWidth(candidate) <= width) return candidate;
  }
  // Not even the last part fits: cut it from its start.
  const std::vector<size_t> tailStarts = CharacterStarts(tail);
  // With width 6 the tail "/trip" ends as "...rip". The last offset is the tail's size, which
  // tries the ellipsis alone.
  for (size_t start : tailStarts) {
    std::string candidate = std::string(kEllipsis) + std::string(tail.substr(start));
    if (textWidth(candidate) <= width) return candidate;
  }
  // Returned even if the ellipsis is wider than width, so the result is never empty here.
  return std::string(kEllipsis);
}

}  // namespace foundation
