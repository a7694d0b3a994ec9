// pbtool settings [--bin DIR]   the installation's settings and server list
// pbtool sign [--bin DIR] TEXT  the request signature of TEXT
//
// DIR is the installation's bin/ folder (by default pbtool's own). Secret values (the seed, the
// package password, remembered logins) are never printed.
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

// Takes a leading "--bin DIR" off the arguments and makes DIR the installation.
Args TakeInstallation(const Args& args) {
  Args rest = args;
  if (!rest.empty() && rest[0] == "--bin") {
    if (rest.size() < 2) throw UsageError{"--bin needs a folder"};
    foundation::TAppFolders::SetExecutableDir(std::filesystem::absolute(rest[1]));
    rest.erase(rest.begin(), rest.begin() + 2);
  }
  foundation::InitSettings();
  return rest;
}

void Show(const char* name, const std::string& value) {
  std::printf("  %-16s %s\n", name, value.c_str());
}

std::string StoredForm(const platform::TIniFile& userData, const char* key) {
  const std::string stored = userData.ReadString("DATA", key, "");
  if (stored.empty()) return "(empty)";
  return foundation::TUserProtection::IsProtected(stored) ? "(protected)" : "(legacy form)";
}

}  // namespace

int RunSettings(const Args& args) {
  if (!TakeInstallation(args).empty()) throw UsageError{"settings takes no arguments"};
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
  foundation::ReadServerList(platform::TIniFile(connectFile), servers);
  std::printf("server list\n");
  Show("1", servers[0]);
  Show("2", servers[1]);

  std::printf("%s\n", foundation::DataSignFile().c_str());
  Show("signature", std::filesystem::exists(foundation::DataSignFile()) ? "(set)" : "(default)");
  Show("project ext", foundation::ProjectPackageExtension());
  Show("compiled ext", foundation::CompiledPackageExtension());

  const std::filesystem::path userFile = foundation::TAppFolders::ExecutableDir() / "user.data";
  const platform::TIniFile userData(userFile);
  std::printf("%s\n", userFile.c_str());
  Show("VIRTUAL ID", userData.ReadString("VIRTUAL", "ID", ""));
  Show("SAVE", userData.ReadBool("DATA", "SAVE", false) ? "1" : "0");
  for (const char* key : {"MAIL", "PWD", "PROFCODE"}) Show(key, StoredForm(userData, key));
  Show("file version", foundation::GetAppFileVersion());
  return 0;
}

int RunSign(const Args& args) {
  const Args rest = TakeInstallation(args);
  if (rest.size() != 1) throw UsageError{"sign takes one TEXT"};
  std::printf("%s\n", foundation::HashWithSeed(rest[0]).c_str());
  return 0;
}

}  // namespace pbtool
