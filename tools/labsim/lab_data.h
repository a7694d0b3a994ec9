#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "soap_schema.h"

namespace labsim {

// The lab's records, read from a data folder of XML files and a pictures/ folder. Records are
// elements named after the remotable type they are answered as; their attributes are keys.
// Registrations and orders change the records in memory only; the folder is never written.
class LabData {
 public:
  // Throws for a missing or malformed file and for a value that does not fit its field.
  explicit LabData(std::filesystem::path folder);

  // Held by every operation while it reads or changes the records.
  std::mutex& Mutex() { return mutex_; }

  pugi::xml_node Distributors() const { return distributors_.document_element(); }
  pugi::xml_node Catalog() const { return catalog_.document_element(); }
  pugi::xml_node Customers() const { return customers_.document_element(); }
  pugi::xml_node Provinces() const { return provinces_.document_element(); }
  pugi::xml_node Orders() const { return orders_.document_element(); }
  pugi::xml_node Ftp() const { return ftp_.document_element(); }
  pugi::xml_node Versions() const { return versions_.document_element(); }

  // A customer record is a clientData; answered as dt_cliente it reads these fields.
  static const FieldAliases& CustomerAsCliente();

  // Every ftp_url of the FTP accounts becomes this "host:port" (the FTP side's own address).
  void SetFtpAddress(const std::string& address);
  // The records name the lab's web pages at kDataWebAddress; every such address (links,
  // installers, manual, pre-registration, resource pages) becomes this scheme + "host:port",
  // the server's own.
  void SetWebAddress(const std::string& base);
  static constexpr std::string_view kDataWebAddress = "http://127.0.0.1:8089";

  // Bytes of a file of pictures/, its name matched without regard to case; nullopt when there is
  // none or the name is not a plain file name.
  std::optional<std::string> Picture(std::string_view name) const;
  // The same of descargas/, the installers the version answers point at.
  std::optional<std::string> Download(std::string_view name) const;

 private:
  std::optional<std::string> FileOf(std::string_view subfolder, std::string_view name) const;
  void Validate() const;

  std::filesystem::path folder_;
  std::mutex mutex_;
  pugi::xml_document distributors_, catalog_, customers_, provinces_, orders_, ftp_, versions_;
};

// A name without folder separators, drive colons or NUL, and not "." or "..".
bool IsPlainFileName(std::string_view name);

// Element children of a node with that name, in document order.
std::vector<pugi::xml_node> Children(pugi::xml_node parent, std::string_view name);

}  // namespace labsim
