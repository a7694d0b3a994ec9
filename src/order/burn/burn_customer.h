#pragma once

#include <filesystem>
#include <string>

namespace order {

// The customer's contact data that travels with a burnt or copied order: the INI file
// "temp.burn", section [CLIENT]. It keeps the last data entered for the next order.
struct TBurnCustomer {
  std::string Name, Surname, Address, City, Phone1, Phone2, Email;

  // "temp.burn" in the user profile's folder named after the application.
  static std::filesystem::path DefaultFile();
  // Missing file or keys give empty fields.
  static TBurnCustomer Load(const std::filesystem::path& file);
  // Replaces the file whole or, on a failure, leaves the old one (EFileWriteError); its folder
  // is made when missing.
  void Save(const std::filesystem::path& file) const;
  // Name, surname and telephone 1 are required.
  bool Complete() const;
};

}  // namespace order
