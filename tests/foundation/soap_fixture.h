#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/settings/user_protection.h"
#include "foundation/soap/soap_cache.h"
#include "installation_fixture.h"
#include "support/temp_dir.h"

namespace foundation {

// A test installation whose secrets hold the request seed and the cache's pass string and salt,
// with the response cache on: installation answers in bin/XMLSOAP, new files in a user cache
// folder of the test, protected under a key file of the test.
class SoapInstallation : public TestInstallation {
 public:
  static constexpr const char* kPass = "560817265103958146079";
  static constexpr const char* kSalt = "VORTA MIL DUNE RAS OKEL PLUMEWIND_90817263548qwrtzp";

  SoapInstallation() {
    WriteSecrets(std::string("[SOAP]\r\nRequestSeed=") + kSeed + "\r\nCachePass=" + kPass +
                 "\r\nCacheSalt=" + kSalt +
                 "\r\n[SIGNATURE]\r\nDEFAULT=VELQOR_MARK\r\n[USERDATA]\r\nLegacyKey=WEZU\r\n");
    TSoapC::SetCacheFolder(InstallCache());
    TSoapC::SetUserCacheFolder(UserCache());
    TSoapC::SetProtection(
        std::make_shared<TUserProtection>(user_ / "user.key", Bin() / "secrets.cfg"));
  }
  ~SoapInstallation() { TSoapC::SetCacheFolder({}); }

  std::filesystem::path InstallCache() const { return Bin() / "XMLSOAP"; }
  std::filesystem::path UserCache() const { return user_ / "cache" / "XMLSOAP"; }
  std::filesystem::path Secrets() const { return Bin() / "secrets.cfg"; }

 private:
  testsupport::TempDir user_;
};

}  // namespace foundation
