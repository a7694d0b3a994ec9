/*
 * Translates between TFlipBookConfig and the XML text of a page-flip book. ToText writes the four
 * stored values around a block of fixed viewer settings; Parse reads back just those values and
 * refuses what lies outside its limits, so a config it returns has a positive size, at least one
 * page and a first page within the list. Load checks the file's size, reads it and passes the text
 * to Parse. Refusals are raised as EFlipBookError.
 */
#include "editor/flipbook/flip_book_config.h"

#include <pugixml.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

#include "editor/flipbook/flip_book_error.h"

namespace editor {
namespace {

constexpr const char* kRoot = "FlippingBook";
constexpr int kMaxSide = 16384;
constexpr size_t kMaxPages = 4096;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// The viewer's fixed settings between the first page and the page list.
constexpr const char* kFixedLines[] = {
    "<alwaysOpened>false</alwaysOpened>",
    "<autoFlip>50</autoFlip>",
    "<flipOnClick>true</flipOnClick>",
    "<staticShadowsDepth>1</staticShadowsDepth>",
    "<dynamicShadowsDepth>2</dynamicShadowsDepth>",
    "<moveSpeed>2</moveSpeed>",
    "<closeSpeed>2</closeSpeed>",
    "<gotoSpeed>3</gotoSpeed>",
    "<flipSound />",
    "<pageBack>0x496118</pageBack>",
    "<loadOnDemand>true</loadOnDemand>",
    "<cachePages>true</cachePages>",
    "<cacheSize>1</cacheSize>",
    "<preloaderType>Round</preloaderType>",
    "<userPreloaderId />",
};

// The value goes in without XML escaping, so it must contain no "<" or "&".
std::string Element(const char* name, const std::string& value) {
  return std::string("<") + name + ">" + value + "</" + name + ">";
}

// The whole text has to be one decimal number: "12px", "+12", " 12" and a value too big for int
// are refused, and so is a missing element, which reads as empty text.
int ReadInt(pugi::xml_node root, const char* name, int low, int high) {
  const std::string text = root.child(name).text().get();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high)
    throw EFlipBookError(std::string(TFlipBookConfig::kFileName) + ": " + name + " \"" + text +
                         "\" is not a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
  return value;
}

// Keeps page names inside the book folder: "BODY_0.jpg" passes, "../a.jpg" and "C:a.jpg" do not.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

std::string TFlipBookConfig::BodyFile(int k) { return "BODY_" + std::to_string(k) + ".jpg"; }

std::vector<std::string> TFlipBookConfig::PageFilesOf(int pageCount) {
  std::vector<std::string> files{"COVER_0.jpg"};
  // Page 0 is the cover and each other page gives two halves: 3 pages make BODY_0 to BODY_3, six
  // files with the covers; 1 page makes the covers alone.
  for (int k = 0; k < 2 * (pageCount - 1); ++k) files.push_back(BodyFile(k));
  files.push_back("COVER_1.jpg");
  return files;
}

std::string TFlipBookConfig::ToText() const {
  std::vector<std::string> lines{"<FlippingBook>", Element("width", std::to_string(Width)),
                                 Element("height", std::to_string(Height)),
                                 "<scaleContent>true</scaleContent>",
                                 Element("firstPage", std::to_string(FirstPage))};
  lines.insert(lines.end(), std::begin(kFixedLines), std::end(kFixedLines));
  lines.push_back("<pages>");
  for (const std::string& page : Pages) lines.push_back(Element("page", page));
  lines.push_back("</pages>");
  lines.push_back("</FlippingBook>");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TFlipBookConfig TFlipBookConfig::Parse(std::string_view text) {
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size()))
    throw EFlipBookError(std::string(kFileName) + " is no XML");
  const pugi::xml_node root = document.child(kRoot);
  if (!root) throw EFlipBookError(std::string(kFileName) + " has no " + kRoot + " element");
  TFlipBookConfig config;
  config.Width = ReadInt(root, "width", 1, kMaxSide);
  config.Height = ReadInt(root, "height", 1, kMaxSide);
  for (pugi::xml_node page : root.child("pages").children("page")) {
    const std::string name = page.text().get();
    if (!IsPlainFileName(name))
      throw EFlipBookError(std::string(kFileName) + ": page \"" + name + "\" is no file name");
    // Tested before adding, so exactly 4096 pages are still accepted.
    if (config.Pages.size() == kMaxPages)
      throw EFlipBookError(std::string(kFileName) + " lists too many pages");
    config.Pages.push_back(name);
  }
  // The list is read before firstPage because its length is the upper limit: six images allow 0 to
  // 6.
  if (config.Pages.empty()) throw EFlipBookError(std::string(kFileName) + " lists no pages");
  // A book opened at its cover in the editor says page 0: the viewer shows the front cover.
  config.FirstPage = ReadInt(root, "firstPage", 0, static_cast<int>(config.Pages.size()));
  return config;
}

TFlipBookConfig TFlipBookConfig::Load(const std::filesystem::path& folder) {
  const std::filesystem::path name = folder / kFileName;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(name, error);
  if (error) throw EFlipBookError("cannot read " + name.string() + ": " + error.message());
  // Checked before the content is read, which keeps an oversized file out of memory; the limit is
  // 1,048,576 bytes.
  if (size > kMaxFileBytes) throw EFlipBookError(name.string() + " is too large");
  std::ifstream file(name, std::ios::binary);
  if (!file) throw EFlipBookError("cannot read " + name.string());
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file gets this far and is refused by Parse as no XML.
  return Parse(text.str());
}

}  // namespace editor
