/*
 * Keeps a customer's contact data in one section of an INI file. Load and Save both go through
 * ForEachField, which pairs each key with its field, so reading and writing cannot drift apart.
 */
#include "order/burn/burn_customer.h"

#include <utility>

#include "foundation/settings/app_folders.h"
#include "platform/file_ops.h"
#include "platform/ini_file.h"

namespace order {
namespace {

constexpr const char* kSection = "CLIENT";

// Each key of the file with its field.
template <typename Customer, typename Visit>
void ForEachField(Customer& customer, Visit visit) {
  // A field added here is both loaded and saved. The customer's type is a template parameter
  // because Save passes a const object and Load a mutable one.
  visit("NAME", customer.Name);
  visit("SURNAME", customer.Surname);
  visit("ADDRESS", customer.Address);
  visit("CITY", customer.City);
  visit("PHONE1", customer.Phone1);
  visit("PHONE2", customer.Phone2);
  visit("EMAIL", customer.Email);
}

}  // namespace

std::filesystem::path TBurnCustomer::DefaultFile() {
  return foundation::TAppFolders::GetUserAppDir() / "temp.burn";
}

TBurnCustomer TBurnCustomer::Load(const std::filesystem::path& file) {
  const platform::TIniFile ini(file);
  TBurnCustomer customer;
  ForEachField(customer, [&](const char* key, std::string& field) {
    field = ini.ReadString(kSection, key, "");
  });
  return customer;
}

void TBurnCustomer::Save(const std::filesystem::path& file) const {
  std::filesystem::create_directories(platform::FolderOf(file));
  platform::TIniFile ini(file, platform::TIniFile::TUpdateMode::Buffered);
  ForEachField(*this, [&](const char* key, const std::string& field) {
    ini.WriteString(kSection, key, field);
  });
  // Buffered mode holds the values back until this call, so the file is written once with all of
  // them.
  ini.UpdateFile();
}

bool TBurnCustomer::Complete() const {
  // Only emptiness is tested; a blank space counts as filled in.
  return !Name.empty() && !Surname.empty() && !Phone1.empty();
}

}  // namespace order
