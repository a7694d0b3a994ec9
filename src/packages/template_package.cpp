/*
 * Unpacks a template package into a folder, reads single values out of a package's info text, and
 * packs the folder again. Unpack fills UnpackedFolder, ResourcePackage and Index, and Pack takes
 * its contents from UnpackedFolder. Pack also needs ReadyToPack and clears it on success and
 * failure alike. The readers of id, version and cover values need no unpacking: they open the zip,
 * find the info text and pick lines by key.
 */
#include "packages/template_package.h"

#include <clocale>
#include <optional>
#include <string_view>

#include "foundation/settings/settings.h"
#include "packages/key_line_value.h"
#include "packages/resource_package.h"
#include "packages/small_file.h"
#include "packages/template_index.h"
#include "packages/zip_archive.h"
#include "platform/cp1252.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kMaxInfoBytes = 1 << 20;
constexpr const char* kInfoName = "info.txt";

std::optional<fs::path> gResourcesDir;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

fs::path UserAppDirChecked() {
  if (TPackage::GetApplicationName().empty())
    throw EPackageError("TPackage.GetApplicationName=\"\"");
  return TPackage::GetUserAppDir();
}

// The installation's folders may be spelt in any case ("recursos/metafiles").
fs::path ResourcesSubdir(const char* name) {
  const fs::path resources = TNVT::GetResourcesDir();
  // Without a match in any case the name as given is used, so the result may be a folder that does
  // not exist.
  return PackageIncludeBackslash(
      platform::FindFileNoCase(resources, name).value_or(resources / name));
}

std::string DiskInfoText(const fs::path& folder) {
  const std::optional<fs::path> file = platform::FindFileNoCase(folder, kInfoName);
  if (!file || !fs::is_regular_file(*file)) return {};
  return platform::DecodeStoredText(ReadSmallFile(*file, kMaxInfoBytes));
}

// The "info.txt" at the top of a template zip; empty when there is none.
std::string PackageInfoText(const fs::path& packageFile) {
  TZipArchive zip(packageFile, TZipArchive::omRead);
  zip.SetPassword(foundation::PackagePassword());
  for (const TZipEntry& entry : zip.Entries()) {
    if (!entry.IsFolder && platform::SameNameNoCase(entry.Name, kInfoName))
      return platform::DecodeStoredText(zip.ReadBytes(entry, kMaxInfoBytes));
  }
  return {};
}

// The integer conversion of the class library's Val: the leading sign and digits; 0 without.
int32_t LeadingInteger(std::string_view text) {
  // Only spaces are skipped in front: "12b" gives 12, "x1" gives 0.
  size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return 0;
  const bool negative = text[pos] == '-';
  if (text[pos] == '-' || text[pos] == '+') ++pos;
  int64_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    // Stopping above INT32_MAX keeps the 64-bit value from overflowing however many digits follow.
    // The result is then 2147483647, or -2147483647 with a minus sign.
    if (value > INT32_MAX) break;
  }
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(negative ? -value : value);
}

// A number written in the user's locale: the other decimal separator makes it no number.
bool TryParseLocaleFloat(std::string_view text, double& value) {
  // The C library's current locale decides: with a decimal comma "1.5" is refused, with a decimal
  // point "1,5" is.
  const char separator = std::localeconv()->decimal_point[0];
  const char other = separator == ',' ? '.' : ',';
  return text.find(other) == std::string_view::npos && platform::TryParseFloat(text, value);
}

std::optional<fs::path> FirstResourcePackage(const fs::path& folder) {
  const std::vector<fs::path> packages = TNVB::FilesWithExt(folder, TNVB::GetExt());
  if (packages.empty()) return std::nullopt;
  return packages.front();
}

// Compares folded text with a separator at the end of both, so "TEMPLATES2" does not count as
// inside "TEMPLATES", while a folder does lie inside itself. lexically_normal resolves ".." in the
// text alone and does not look at the disk.
bool IsInside(const fs::path& inner, const fs::path& outer) {
  const std::string a =
      platform::FoldNameCase(PackageIncludeBackslash(inner.lexically_normal()).string());
  const std::string b =
      platform::FoldNameCase(PackageIncludeBackslash(outer.lexically_normal()).string());
  return a.compare(0, b.size(), b) == 0;
}

}  // namespace

void TNVT::SetResourcesDir(const fs::path& folder) { gResourcesDir = folder; }

fs::path TNVT::GetResourcesDir() {
  return gResourcesDir ? PackageIncludeBackslash(*gResourcesDir) : UserAppDirChecked();
}

fs::path TNVT::GetClipartsDir() { return ResourcesSubdir("CLIPARTS"); }
fs::path TNVT::GetMetafilesDir() { return ResourcesSubdir("METAFILES"); }
fs::path TNVT::GetFramesDir() { return ResourcesSubdir("FRAMES"); }
fs::path TNVT::GetMasksDir() { return ResourcesSubdir("MASKS"); }
fs::path TNVT::GetMasks2Dir() { return ResourcesSubdir("MASKS2"); }

// SetResourcesDir has no effect here; user templates stay below the application's user folder.
fs::path TNVT::GetUserTemplatesDir() {
  return PackageIncludeBackslash(UserAppDirChecked() / "TEMPLATES");
}

std::string TNVT::ReadFolderId(const fs::path& folder) {
  return KeyLineValue(DiskInfoText(folder), "id=", false).value_or("");
}

std::string TNVT::ReadPackageId(const fs::path& packageFile) {
  return KeyLineValue(PackageInfoText(packageFile), "id=", false).value_or("");
}

int32_t TNVT::ReadPackageVersion(const fs::path& packageFile) {
  const std::optional<std::string> value =
      KeyLineValue(PackageInfoText(packageFile), "version=", false);
  // "3.2" gives 3; no version line gives 0.
  return value ? LeadingInteger(*value) : 0;
}

// basePageNum and baseCoverWidth keep the caller's values when their line is missing, so they must
// be set before the call. A width that is no number also leaves the caller's value alone, but a
// page number without digits becomes 0. The returned extra cover is 0 by default.
float TNVT::ReadCoverParams(const fs::path& packageFile, int32_t& basePageNum,
                            float& baseCoverWidth) {
  const std::string text = PackageInfoText(packageFile);
  double number = 0;
  float extraCover = 0;
  if (const auto value = KeyLineValue(text, "extracover_perpage=", true);
      value && TryParseLocaleFloat(*value, number))
    extraCover = static_cast<float>(number);
  if (const auto value = KeyLineValue(text, "base_pagenum=", true))
    basePageNum = LeadingInteger(*value);
  if (const auto value = KeyLineValue(text, "base_cover_width=", true);
      value && TryParseLocaleFloat(*value, number))
    baseCoverWidth = static_cast<float>(number);
  return extraCover;
}

std::string TNVT::StreamToText(const platform::TMemoryStream* stream) {
  if (stream == nullptr) return {};
  const std::vector<uint8_t>& bytes = stream->Bytes();
  return platform::DecodeStoredText(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TNVT::Unpack(fs::path packageFile, fs::path folder, int32_t& resultCode) {
  // A folder that exists counts as already unpacked: packageFile is not opened and resultCode
  // keeps the caller's value.
  if (!fs::exists(folder)) {
    try {
      UnpackNew(packageFile, folder, resultCode);
    } catch (...) {
      // A half-filled folder must go, or the next call would take it for a finished one.
      DeleteDir(folder);
      throw;
    }
  }
  UnpackedFolder = folder;
  const std::optional<fs::path> resources = FirstResourcePackage(folder);
  if (!resources)
    throw EPackageError("nvt:unpack:no existe el fichero " + Quoted(folder / "*.nvb"));
  ResourcePackage = *resources;
  if (Index)
    Index->Reset();
  else
    Index = std::make_shared<TIndex>(GetTemplatesDir() / "index.xml");
}

void TNVT::UnpackNew(const fs::path& packageFile, const fs::path& folder, int32_t& resultCode) {
  fs::path package = packageFile;
  // An ".nvt2" file wraps the real package. For "Album.nvt2" the outer step must leave "Album"
  // plus GetExt() in folder, and that one is then unpacked into the same folder.
  if (platform::SameNameNoCase(packageFile.extension().string(), ".nvt2")) {
    TPackage outer;
    outer.Unpack(packageFile, folder, resultCode);
    package = folder / packageFile.stem();
    package += GetExt();
  }
  // Without the qualification this would call TNVT::Unpack again.
  TPackage::Unpack(package, folder, resultCode);
  if (const std::optional<fs::path> resources = FirstResourcePackage(folder))
    TNVB().RenameLowEntries(*resources);
}

// FinishPack runs after a refusal too, so ReadyToPack has to be set again for each attempt.
void TNVT::Pack(const fs::path& source, const fs::path& folder, bool withPassword,
                std::string& packageName) {
  try {
    PackChecked(source, folder, withPassword, packageName);
  } catch (...) {
    FinishPack();
    throw;
  }
  FinishPack();
}

void TNVT::PackChecked(const fs::path& source, const fs::path& folder, bool withPassword,
                       std::string& packageName) {
  if (!fs::is_directory(folder)) throw EPackageError("no existe el dir. " + Quoted(folder));
  if (!ReadyToPack) throw EPackageError("TNVT.Pack: the template is not ready to pack");
  if (IsInside(source.parent_path(), GetUserTemplatesDir()))
    throw EPackageError("TNVT.Pack: the source lies in the user templates folder " +
                        Quoted(source.parent_path()));
  fs::path package = source.parent_path() / source.stem();
  package += GetExt();
  // Set before PackFolder, so the caller has the name even when packing raises. A source
  // "Album.nvt2" gives "Album" plus GetExt() in the same folder.
  packageName = package.lexically_normal().string();
  PackFolder(true, packageName, withPassword, UnpackedFolder);
}

void TNVT::FinishPack() {
  // Cleared first, so it stays false even if deleting the folder raises.
  ReadyToPack = false;
  if (DeleteAfterPack) DeleteDir(UnpackedFolder);
}

}  // namespace packages
