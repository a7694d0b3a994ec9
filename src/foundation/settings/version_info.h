#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace foundation {

// The string values of a version block by value name ("FileVersion", "InternalName", ...).
using TVersionBlock = std::map<std::string, std::string>;

// The running program's version block, as CMake compiled it in.
const TVersionBlock& ProgramVersionBlock();

// The string values of an executable's version block. Only the running program has one (it is
// compiled in); any other file reads as having none.
class TCEVersionInfo {
 public:
  static constexpr const char* kNotAvailable = "<info not available>";

  // Reads the running executable's block.
  TCEVersionInfo();

  void GetInfo(const std::filesystem::path& fileName);
  // Takes the values of a block; nullptr stands for a file without one.
  void LoadBlock(const TVersionBlock* block);

  const std::string& CompanyName() const { return FCompanyName; }
  const std::string& FileDescription() const { return FFileDescription; }
  const std::string& FileVersion() const { return FFileVersion; }
  const std::string& Internalname() const { return FInternalname; }
  const std::string& LegalCopyright() const { return FLegalCopyright; }
  const std::string& LegalTradeMarks() const { return FLegalTradeMarks; }
  const std::string& OriginalFilename() const { return FOriginalFilename; }
  const std::string& ProductName() const { return FProductName; }
  const std::string& ProductVersion() const { return FProductVersion; }
  const std::string& Comments() const { return FComments; }
  const std::string& MajorVersion() const { return FMajorVersion; }
  const std::string& MinorVersion() const { return FMinorVersion; }
  const std::string& Release() const { return FRelease; }
  const std::string& Build() const { return FBuild; }

 private:
  void SetAllNotAvailable();
  void SplitFileVersion();

  std::string FCompanyName, FFileDescription, FFileVersion, FInternalname, FLegalCopyright,
      FLegalTradeMarks, FOriginalFilename, FProductName, FProductVersion, FComments;
  std::string FMajorVersion, FMinorVersion, FRelease, FBuild;
};

}  // namespace foundation
