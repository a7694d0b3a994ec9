/*
 * Keeps the shop code and a remembered login in an INI file, with the login values sealed through
 * TUserProtection. Each read opens the file afresh, so no file content is kept between calls, and
 * login values are then opened by ReadProtected. The writers hand their change to Write, which
 * applies it, converts leftover legacy values and saves once.
 */
#include "foundation/settings/user_data.h"

#include "foundation/settings/app_folders.h"
#include "foundation/settings/secrets.h"
#include "platform/ini_file.h"

namespace foundation {
namespace {

constexpr const char* kData = "DATA";
constexpr const char* kVirtual = "VIRTUAL";
constexpr const char* kProtectedKeys[] = {"MAIL", "PWD", "PROFCODE"};

using platform::TIniFile;

TIniFile Open(const std::filesystem::path& file) {
  return TIniFile(file, TIniFile::TUpdateMode::Buffered);
}

}  // namespace

TUserData::TUserData(std::filesystem::path fileName, TUserProtection protection)
    : FFileName(std::move(fileName)), FProtection(std::move(protection)) {}

TUserData TUserData::ForInstallation() {
  return TUserData(TAppFolders::ExecutableDir() / "user.data", TUserProtection::ForCurrentUser());
}

std::string TUserData::ShopCode() const { return Open(FFileName).ReadString(kVirtual, "ID", ""); }

std::string TUserData::Mail() const { return ReadProtected("MAIL"); }
std::string TUserData::Password() const { return ReadProtected("PWD"); }
std::string TUserData::ProfCode() const { return ReadProtected("PROFCODE"); }

bool TUserData::Remember() const { return Open(FFileName).ReadBool(kData, "SAVE", false); }

bool TUserData::IsStoredProtected(const std::string& key) const {
  const std::string stored = Open(FFileName).ReadString(kData, key, "");
  return stored.empty() || TUserProtection::IsProtected(stored);
}

std::string TUserData::ReadProtected(const std::string& key) const {
  try {
    return FProtection.Open(kData, key, Open(FFileName).ReadString(kData, key, ""));
  } catch (const EProtectionError&) {
    return {};
  }
}

// Opens a legacy value and seals the result under the same section and key, so the clear text
// stays and only the form changes. Sealed values are skipped, or they would be sealed again at the
// next write.
void TUserData::ProtectLegacyValue(TIniFile& file, const char* key) const {
  const std::string stored = file.ReadString(kData, key, "");
  if (stored.empty() || TUserProtection::IsProtected(stored)) return;
  try {
    file.WriteString(kData, key,
                     FProtection.Protect(kData, key, FProtection.Open(kData, key, stored)));
  } catch (const ESecretMissing&) {
    // Without the legacy key the value stays as it is, to be opened once the key is back.
  }
}

template <class Change>
void TUserData::Write(Change change) {
  // The change runs before the legacy pass, so a value it has just sealed or emptied is skipped
  // there.
  TIniFile file = Open(FFileName);
  change(file);
  for (const char* key : kProtectedKeys) ProtectLegacyValue(file, key);
  file.UpdateFile();
}

void TUserData::WriteShopCode(const std::string& code) {
  Write([&](TIniFile& file) { file.WriteString(kVirtual, "ID", code); });
}

void TUserData::WriteLogin(const std::string& mail, const std::string& password,
                           const std::optional<std::string>& profCode) {
  Write([&](TIniFile& file) {
    file.WriteString(kData, "MAIL", FProtection.Protect(kData, "MAIL", mail));
    file.WriteString(kData, "PWD", FProtection.Protect(kData, "PWD", password));
    // Without a code the stored PROFCODE stays; an empty code overwrites it with "", since Protect
    // returns empty text for empty input.
    if (profCode)
      file.WriteString(kData, "PROFCODE", FProtection.Protect(kData, "PROFCODE", *profCode));
    file.WriteBool(kData, "SAVE", true);
  });
}

// PROFCODE keeps its clear text, though the legacy pass in Write may still seal it.
void TUserData::WriteForgotten() {
  Write([&](TIniFile& file) {
    file.WriteString(kData, "MAIL", "");
    file.WriteString(kData, "PWD", "");
    file.WriteBool(kData, "SAVE", false);
  });
}

}  // namespace foundation
