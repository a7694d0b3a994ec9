// The installation's settings and the request signature. Secret values (the seed, the package
// password, remembered logins) are never printed.
#include <cstdio>
#include <string>

#include "commands.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/user_data.h"
#include "foundation/settings/user_protection.h"
#include "platform/ini_file.h"

namespace pbtool {
namespace {

// Pads the name to 16 columns so that the values line up; a longer name is not cut but pushes its
// value to the right.
void Show(const char* name, const std::string& value) {
  std::printf("  %-16s %s\n", name, value.c_str());
}

// Reads the stored value only to classify it and returns a fixed word, so the value itself cannot
// reach the output. A missing key reads as "" and is reported like an empty one.
std::string StoredForm(const platform::TIniFile& userData, const char* key) {
  const std::string stored = userData.ReadString("DATA", key, "");
  if (stored.empty()) return "(empty)";
  return foundation::TUserProtection::IsProtected(stored) ? "(protected)" : "(legacy form)";
}

// Prints blocks headed by the path they come from: the connect file with its server list, the
// signature file, then "user.data" beside the executable.
void Settings(const TInvocation&) {
  const std::filesystem::path connectFile = foundation::TConnectSettings::DefaultFile();
  const foundation::TConnectSettings s = foundation::TConnectSettings::Read(connectFile);
  std::printf("%s\n", connectFile.c_str());
  Show("idProd", s.ProductId);
  Show("idDiST", s.DistributorId);
  Show("DBINTERFACE", s.DbInterface);
  Show("CLIENTSERVICES", s.ClientServices);
  Show("PAYSERVICES", s.PayServices);
  Show("ADRESSMANAGER", s.AddressManager);
  Show("LITE ON", s.LiteOn ? "1" : "0");
  Show("LITE DIRSCAN", s.LiteDirScan);
  Show("LITE DIROUTPUT", s.LiteDirOutput);
  Show("LITE FORMAT", s.LiteFormat);
  std::vector<std::string> servers;
  // The two rows below index the list directly, so they rely on ReadServerList leaving at least
  // two entries.
  foundation::ReadServerList(platform::TIniFile(connectFile), servers);
  std::printf("server list\n");
  Show("1", servers[0]);
  Show("2", servers[1]);

  std::printf("%s\n", foundation::DataSignFile().c_str());
  // Only the file's presence is reported, not its content.
  Show("signature", std::filesystem::exists(foundation::DataSignFile()) ? "(set)" : "(default)");
  Show("project ext", foundation::ProjectPackageExtension());
  Show("compiled ext", foundation::CompiledPackageExtension());

  const std::filesystem::path userFile = foundation::TAppFolders::ExecutableDir() / "user.data";
  const platform::TIniFile userData(userFile);
  std::printf("%s\n", userFile.c_str());
  Show("VIRTUAL ID", userData.ReadString("VIRTUAL", "ID", ""));
  Show("SAVE", userData.ReadBool("DATA", "SAVE", false) ? "1" : "0");
  // These keys go through StoredForm because they hold the remembered login; the rows above print
  // their values as read.
  for (const char* key : {"MAIL", "PWD", "PROFCODE"}) Show(key, StoredForm(userData, key));
  Show("file version", foundation::GetAppFileVersion());
}

void Sign(const TInvocation& call) {
  std::printf("%s\n", foundation::HashWithSeed(call.Operand(0)).c_str());
}

}  // namespace

// The only command has an empty name and no operands, so the group's name alone stands for it, and
// its handler ignores the invocation.
const TCommandGroup& SettingsGroup() {
  static const TCommandGroup group{
      "settings",
      "show the installation's settings and server list",
      true,
      {{"", "", "show the installation's settings, server list and user data", {}, Settings}}};
  return group;
}

// Again a single command without a name, so TEXT follows "sign" directly and is Operand(0).
const TCommandGroup& SignGroup() {
  static const TCommandGroup group{
      "sign",
      "print the request signature of a text",
      true,
      {{"",
        "TEXT",
        "print the request signature of TEXT (\"--\" before a TEXT that starts with \"-\")",
        {},
        Sign}}};
  return group;
}

}  // namespace pbtool
