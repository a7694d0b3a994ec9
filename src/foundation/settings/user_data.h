#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/settings/user_protection.h"

namespace platform {
class TIniFile;
}

namespace foundation {

// "user.data" beside the executable: the virtual-shop code and what the customer asked the
// program to remember about a login. MAIL, PWD and PROFCODE are stored protected; every write
// also rewrites in the protected form any of them still in a legacy form.
class TUserData {
 public:
  TUserData(std::filesystem::path fileName, TUserProtection protection);
  // The installation's "user.data" under the current user's protection.
  static TUserData ForInstallation();

  // [VIRTUAL] ID.
  std::string ShopCode() const;
  // [DATA] MAIL, PWD and PROFCODE opened; empty when missing or when the value cannot be opened
  // by this user (the login window then asks again).
  std::string Mail() const;
  std::string Password() const;
  std::string ProfCode() const;
  // [DATA] SAVE: the remember box of the login window.
  bool Remember() const;
  // Whether [DATA] key is stored in the protected form ("" for a missing key counts as true).
  bool IsStoredProtected(const std::string& key) const;

  // The writers; each writes the file once. Failures raise (platform::EFileWriteError).
  void WriteShopCode(const std::string& code);
  // MAIL, PWD, PROFCODE when given, and SAVE "1".
  void WriteLogin(const std::string& mail, const std::string& password,
                  const std::optional<std::string>& profCode = std::nullopt);
  // MAIL and PWD empty and SAVE "0" (the send form without the remember box).
  void WriteForgotten();

  const std::filesystem::path& FileName() const { return FFileName; }

 private:
  std::string ReadProtected(const std::string& key) const;
  void ProtectLegacyValue(platform::TIniFile& file, const char* key) const;
  template <class Change>
  void Write(Change change);

  std::filesystem::path FFileName;
  TUserProtection FProtection;
};

}  // namespace foundation
