/*
 * Supplies version strings for the running program from values compiled in, and a placeholder text
 * for other files. GetInfo and the constructor both end in LoadBlock, which copies the named
 * values into the fields and then has SplitFileVersion derive the four number parts from the file
 * version. Loading again on the same object updates it in place.
 */
#include "foundation/settings/version_info.h"

#include <system_error>
#include <utility>

#include "foundation/settings/version_block.h"

namespace foundation {
namespace {

// Compares file identity rather than path text, so a relative path or a symbolic link to the
// program also matches. A file that cannot be examined counts as a different one.
bool IsRunningExecutable(const std::filesystem::path& fileName) {
  std::error_code error;
  return std::filesystem::equivalent(fileName, "/proc/self/exe", error) && !error;
}

// Cuts text at its first separator: the part before it goes to `part`, the rest stays in text.
// Without a further separator the part is empty and the text is left for the next part.
void TakePart(std::string& text, char separator, std::string& part) {
  const size_t pos = text.find(separator);
  if (pos == std::string::npos) {
    part.clear();
    return;
  }
  part = text.substr(0, pos);
  text.erase(0, pos + 1);
}

}  // namespace

const TVersionBlock& ProgramVersionBlock() {
  namespace vb = version_block;
  // Built once, on the first call, and kept until exit, so callers may hold the reference or its
  // address.
  static const TVersionBlock block = {
      {"CompanyName", vb::kCompanyName},           {"FileDescription", vb::kFileDescription},
      {"FileVersion", vb::kFileVersion},           {"InternalName", vb::kInternalName},
      {"LegalCopyright", vb::kLegalCopyright},     {"LegalTrademarks", vb::kLegalTrademarks},
      {"OriginalFilename", vb::kOriginalFilename}, {"ProductName", vb::kProductName},
      {"ProductVersion", vb::kProductVersion},     {"Comments", vb::kComments},
  };
  return block;
}

TCEVersionInfo::TCEVersionInfo() { LoadBlock(&ProgramVersionBlock()); }

void TCEVersionInfo::GetInfo(const std::filesystem::path& fileName) {
  LoadBlock(IsRunningExecutable(fileName) ? &ProgramVersionBlock() : nullptr);
}

// A null or empty block resets the fields to the placeholder, the number parts included, so no
// split is needed on that path.
void TCEVersionInfo::LoadBlock(const TVersionBlock* block) {
  if (block == nullptr || block->empty()) {
    SetAllNotAvailable();
    return;
  }
  const std::pair<const char*, std::string*> values[] = {
      {"CompanyName", &FCompanyName},           {"FileDescription", &FFileDescription},
      {"FileVersion", &FFileVersion},           {"InternalName", &FInternalname},
      {"LegalCopyright", &FLegalCopyright},     {"LegalTrademarks", &FLegalTradeMarks},
      {"OriginalFilename", &FOriginalFilename}, {"ProductName", &FProductName},
      {"ProductVersion", &FProductVersion},     {"Comments", &FComments},
  };
  // A value missing from the block leaves what an earlier file gave.
  for (const auto& [name, field] : values) {
    const auto found = block->find(name);
    if (found != block->end()) *field = found->second;
  }
  // Runs even when the block has no FileVersion, so the parts always match the text now in
  // FFileVersion.
  SplitFileVersion();
}

void TCEVersionInfo::SetAllNotAvailable() {
  for (std::string* field :
       {&FCompanyName, &FFileDescription, &FFileVersion, &FInternalname, &FLegalCopyright,
        &FLegalTradeMarks, &FOriginalFilename, &FProductName, &FProductVersion, &FComments,
        &FMajorVersion, &FMinorVersion, &FRelease, &FBuild})
    *field = kNotAvailable;
}

void TCEVersionInfo::SplitFileVersion() {
  // A dot wins over a comma when both occur; with neither, the text has no parts to give.
  const char separator = FFileVersion.find('.') != std::string::npos   ? '.'
                         : FFileVersion.find(',') != std::string::npos ? ','
                                                                       : '\0';
  if (separator == '\0') {
    FMajorVersion = FMinorVersion = FRelease = FBuild = kNotAvailable;
    return;
  }
  std::string rest = FFileVersion;
  TakePart(rest, separator, FMajorVersion);
  TakePart(rest, separator, FMinorVersion);
  TakePart(rest, separator, FRelease);
  FBuild = rest;
}

}  // namespace foundation
