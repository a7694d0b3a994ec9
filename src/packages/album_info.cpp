/*
 * Gets the text of an album definition out of whichever package holds it and reads its info
 * element. ReadAlbumInfo lets DefinitionText choose a reader by the file's extension, and each
 * reader passes its bytes through AlbumInfoBufToStr. The text then goes through one pull parser
 * that the search and the field reader share, so each call goes on where the last one stopped.
 * Files extracted on the way lie in a private temporary folder that lasts as long as the reader's
 * call.
 */
#include "packages/album_info.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "foundation/settings/settings.h"
#include "packages/package.h"
#include "packages/tail_directory_archive.h"
#include "packages/xml_pull_parser.h"
#include "packages/zip_archive.h"
#include "platform/cp1252.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

constexpr int kPlainDefinitionLines = 26;
constexpr size_t kReadChunk = 1 << 16;

// A folder of its own under the system's temporary folder, removed with what it holds: the
// ".zef" and the extracted definition never go beside the archive (read-only media, two
// readers of one archive).
class TPrivateTempDir {
 public:
  TPrivateTempDir() {
    std::string pattern = (fs::temp_directory_path() / "pb-albuminfo-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the string itself, so pattern holds the real folder
    // name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
      throw EPackageError("Cannot create a temporary folder in " + pattern);
    FPath = pattern;
  }
  ~TPrivateTempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
  }
  TPrivateTempDir(const TPrivateTempDir&) = delete;
  TPrivateTempDir& operator=(const TPrivateTempDir&) = delete;
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

std::string FileBytes(const fs::path& file) {
  platform::TFileStream stream(file, platform::TFileMode::fmOpenRead);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

std::string StreamText(const platform::TMemoryStream& stream) {
  const std::vector<uint8_t>& bytes = stream.Bytes();
  return AlbumInfoBufToStr(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The zip under the package password, with its entries; "Error in zip file" when it does not
// open, emptyError when it holds nothing.
std::vector<TZipEntry> OpenPackageZip(std::optional<TZipArchive>& zip, const fs::path& file,
                                      const char* emptyError) {
  std::vector<TZipEntry> entries;
  try {
    // Built inside the try but owned by the caller's optional, because the caller goes on to
    // extract from it.
    zip.emplace(file, TZipArchive::omRead);
    zip->SetPassword(foundation::PackagePassword());
    entries = zip->Entries();
  } catch (const EZipError&) {
    throw EPackageError("Error in zip file");
  }
  if (entries.empty()) throw EPackageError(emptyError);
  return entries;
}

// The entry's bytes through a file of the private folder; EZipError when it does not extract.
std::string ExtractEntryText(TZipArchive& zip, const TZipEntry& entry, const fs::path& folder) {
  const fs::path target = folder / "entry.def";
  zip.ExtractTo(entry, target, {});
  return AlbumInfoBufToStr(FileBytes(target));
}

std::string NameAfterFirstSlash(const std::string& name) {
  // Only the first folder is dropped: "a/b/x.def" gives "b/x.def", and a name without a slash
  // stays whole.
  const size_t slash = name.find('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string ExactExtension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  // A dot before the last slash belongs to a folder: "v1.2/file" gives "", "v1.2/file.def" gives
  // ".def". A name that is just ".def" counts as an extension here, unlike in std::filesystem.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot);
}

std::string V2ArchiveText(const fs::path& file) {
  platform::TMemoryStream stream;
  ExtractV2ArchiveByExt(file, ".def", stream);
  return StreamText(stream);
}

std::string CompiledArchiveText(const fs::path& file) {
  // Declared before zip so that it is destroyed after it: the archive object is gone before its
  // folder is removed.
  TPrivateTempDir temp;
  const fs::path zef = temp.Path() / (file.filename().string() + ".zef");
  {
    // The inner block ends the stream's life before the zip is opened on the same file.
    platform::TFileStream stream(zef, platform::TFileMode::fmCreate);
    ExtractCompiledArchiveByExt(file, ".zef", stream);
  }
  std::optional<TZipArchive> zip;
  const std::vector<TZipEntry> entries = OpenPackageZip(zip, zef, "Error in zip file.Count=0");
  auto chosen = std::find_if(entries.begin(), entries.end(), [](const TZipEntry& entry) {
    return ExactExtension(NameAfterFirstSlash(entry.Name)) == ".def";
  });
  // Without a ".def" entry the last one is taken. The list cannot be empty here, since
  // OpenPackageZip raises an error for that, so std::prev is valid.
  if (chosen == entries.end()) chosen = std::prev(entries.end());
  try {
    return ExtractEntryText(*zip, *chosen, temp.Path());
  } catch (const EZipError&) {
    throw EPackageError("Error in zip file");
  }
}

std::string ZipPackageText(const fs::path& file) {
  TPrivateTempDir temp;
  std::optional<TZipArchive> zip;
  const std::vector<TZipEntry> entries = OpenPackageZip(zip, file, "Error in zip file. Count=0");
  const auto found = std::find_if(entries.begin(), entries.end(), [](const TZipEntry& entry) {
    // The whole entry name is compared, so an "album.def" inside a folder of the zip does not
    // match.
    return platform::SameNameNoCase(entry.Name, "album.def");
  });
  std::string text;
  try {
    if (found != entries.end()) text = ExtractEntryText(*zip, *found, temp.Path());
  } catch (const EZipError&) {
  }
  // A missing entry, a failed extraction and an empty definition all leave text empty and end in
  // this one error.
  if (text.empty()) throw EPackageError("extract album.def failed");
  return text;
}

// At most the first lines of a text file, each followed by CR LF (a lone CR, a lone LF and
// CR LF all end a line); the rest of the file is not read.
std::string PlainDefinitionText(const fs::path& file) {
  platform::TFileStream stream(file, platform::TFileMode::fmOpenRead);
  std::string text;
  std::string line;
  int lines = 0;
  // Lives outside both loops, so the LF of a CR LF pair is recognised even when it opens the next
  // chunk.
  bool afterCr = false;
  std::array<char, kReadChunk> chunk;
  size_t got = 0;
  while (lines < kPlainDefinitionLines && (got = stream.Read(chunk.data(), chunk.size())) > 0) {
    for (size_t i = 0; i < got && lines < kPlainDefinitionLines; ++i) {
      const char c = chunk[i];
      const bool lf = c == '\n';
      // This LF belongs to a line the CR has already ended. In "A", CR, LF, LF, "B" the CR ends A,
      // the first LF is skipped and the second ends an empty line.
      if (lf && afterCr) {
        afterCr = false;
        continue;
      }
      afterCr = c == '\r';
      if (lf || afterCr) {
        text += line + "\r\n";
        line.clear();
        ++lines;
      } else {
        line.push_back(c);
      }
    }
  }
  // A last line without a line break still counts if the limit leaves room; a file that ends in a
  // break gets no extra empty line.
  if (lines < kPlainDefinitionLines && !line.empty()) text += line + "\r\n";
  return AlbumInfoBufToStr(text);
}

std::string DefinitionText(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (platform::SameNameNoCase(extension, ".nvb2")) return V2ArchiveText(file);
  if (platform::SameNameNoCase(extension, ".nvb3")) return CompiledArchiveText(file);
  if (platform::SameNameNoCase(extension, ".nvb")) return ZipPackageText(file);
  return PlainDefinitionText(file);
}

// The text of the element whose start tag the parser stands on, its end tag consumed; an
// element without text gives "".
std::string ElementValue(TXmlPullParser& parser) {
  // An empty tag has no end tag to consume, so the parser stays on it. For "<prod>x</prod>" the
  // Scan here reaches x and the one below the end tag.
  if (parser.CurPartType() == TXmlPartType::ptEmptyTag || !parser.Scan()) return {};
  if (parser.CurPartType() == TXmlPartType::ptEndTag) return {};
  std::string value = parser.CurContent();
  parser.Scan();
  return value;
}

// The field of the element name, or nullptr when the name is none of the info fields.
std::string* TextField(TAlbumInfo& info, const std::string& name) {
  // The pointers lead into info itself, so assigning through the result fills the field directly.
  const std::pair<const char*, std::string*> fields[] = {{"prod", &info.Prod},
                                                         {"collection", &info.Collection},
                                                         {"producer", &info.Producer},
                                                         {"distrib", &info.Distrib},
                                                         {"client", &info.Client},
                                                         {"version", &info.Version},
                                                         {"externalip", &info.ExternalIp},
                                                         {"schema_name", &info.SchemaName},
                                                         {"idjob", &info.JobId}};
  for (const auto& [element, field] : fields)
    if (name == element) return field;
  return nullptr;
}

bool IsTag(const TXmlPullParser& parser) {
  return parser.CurPartType() == TXmlPartType::ptStartTag ||
         parser.CurPartType() == TXmlPartType::ptEmptyTag;
}

}  // namespace

std::string AlbumInfoBufToStr(std::string_view bytes) {
  // Without a zero byte find gives npos, and substr then takes the whole view.
  return platform::DecodeStoredText(bytes.substr(0, bytes.find('\0')));
}

// Each call scans the children of one element. A start tag goes one level down, and an end tag
// closes this level and returns false, so the parent goes on with the next sibling. In
// "<r><a><b/></a><info>" the call for a ends at "</a>", and the call for r then finds info.
bool FindAlbumInfoElement(TXmlPullParser& parser, TAlbumInfo& info) {
  while (parser.Scan()) {
    if (IsTag(parser) && parser.CurName() == "info") {
      // "<info/>" holds nothing; its siblings are not its fields.
      if (parser.CurPartType() == TXmlPartType::ptStartTag) ParseAlbumInfoFields(parser, info);
      return true;
    }
    if (parser.CurPartType() == TXmlPartType::ptStartTag) {
      if (FindAlbumInfoElement(parser, info)) return true;
    } else if (parser.CurPartType() == TXmlPartType::ptEndTag) {
      return false;
    }
  }
  return false;
}

void ParseAlbumInfoFields(TXmlPullParser& parser, TAlbumInfo& info) {
  while (parser.Scan()) {
    const TXmlPartType type = parser.CurPartType();
    if (type == TXmlPartType::ptEndTag && parser.CurName() == "info") return;
    // Text between the fields and end tags other than that of info are passed over.
    if (!IsTag(parser)) continue;
    const std::string name = parser.CurName();
    if (name == "extendedcover") {
      info.ExtendedCover = platform::ParseInt(ElementValue(parser));
    } else if (std::string* field = TextField(info, name)) {
      *field = ElementValue(parser);
    } else if (type == TXmlPartType::ptStartTag && FindAlbumInfoElement(parser, info)) {
      // The nested info has been read and ends the outer one too, so fields after it are not read.
      // When the search finds none, it has consumed the unknown element up to its end tag, which
      // keeps that element's children from being taken for fields of this info.
      return;
    }
  }
}

bool ReadAlbumInfo(const fs::path& file, TAlbumInfo& info) {
  // Set before the definition is opened, so they stand even when reading it raises an error. The
  // other fields are not reset: a reused info keeps its earlier Prod or Client where the element
  // lacks them.
  info.Version = "?";
  info.ExternalIp = "?";
  info.SchemaName = "?";
  TXmlPullParser parser(DefinitionText(file), true);
  return FindAlbumInfoElement(parser, info);
}

}  // namespace packages
