/*
 * Loads seven XML files into documents that stay in memory, checks the records by writing each out
 * once, and answers files of two subfolders by name. The constructor loads first and validates
 * last, so an object exists only when its records can be written. Afterwards the two address
 * setters rewrite texts in place under the mutex, which is not recursive, so a caller must not
 * hold it already.
 */
#include "lab_data.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "text_codec.h"

namespace labsim {
namespace {

// Largest file FileOf reads into memory, 16 MiB; one of exactly that size still passes.
constexpr std::uintmax_t kMaxFileBytes = 16 * 1024 * 1024;

void Load(pugi::xml_document& doc, const std::filesystem::path& file) {
  const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
  if (!parsed) {
    throw std::runtime_error("Cannot read " + file.string() + ": " + parsed.description());
  }
}

// Writes every record once, so that a bad value fails at start-up and not in an answer.
void ValidateRecords(pugi::xml_node node, const std::string& file) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    // An element whose name is no known type is only a wrapper, so its children are checked
    // instead; a known type goes to WriteObject as a whole.
    if (LookupType(child.name()) == nullptr) {
      ValidateRecords(child, file);
      continue;
    }
    pugi::xml_document scratch;
    try {
      WriteObject(scratch.append_child("r"), FindType(child.name()), child);
      // A clientData is also answered as dt_cliente, with aliases for some fields, so both forms
      // are tried.
      if (std::string_view(child.name()) == "clientData") {
        WriteObject(scratch.append_child("r"), FindType("dt_cliente"), child,
                    LabData::CustomerAsCliente());
      }
    } catch (const std::runtime_error& e) {
      // The recursion above lies outside this try, so the file name is put in front only once.
      throw std::runtime_error(file + ": " + e.what());
    }
  }
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  // The length 4 is spelled out because the set holds a NUL, at which a plain literal would end.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0:", 4)) == std::string_view::npos;
}

std::vector<pugi::xml_node> Children(pugi::xml_node parent, std::string_view name) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && name == child.name()) out.push_back(child);
  }
  return out;
}

LabData::LabData(std::filesystem::path folder) : folder_(std::move(folder)) {
  Load(distributors_, folder_ / "distributors.xml");
  Load(catalog_, folder_ / "catalog.xml");
  Load(customers_, folder_ / "customers.xml");
  Load(provinces_, folder_ / "provinces.xml");
  Load(orders_, folder_ / "orders.xml");
  Load(ftp_, folder_ / "ftp.xml");
  Load(versions_, folder_ / "versions.xml");
  Validate();
}

void LabData::SetFtpAddress(const std::string& address) {
  std::lock_guard lock(mutex_);
  for (pugi::xml_node account : Ftp().children())
    if (pugi::xml_node url = account.child("ftp_url")) url.text().set(address.c_str());
}

void LabData::SetWebAddress(const std::string& base) {
  std::lock_guard lock(mutex_);
  for (pugi::xml_document* doc :
       {&distributors_, &catalog_, &customers_, &provinces_, &orders_, &ftp_, &versions_}) {
    for (pugi::xpath_node text : doc->select_nodes("//text()")) {
      // Only the leading address is swapped and the rest of the text kept. Once a different
      // address has taken its place, a later call finds nothing left to change.
      const std::string value = text.node().value();
      if (value.starts_with(kDataWebAddress))
        text.node().set_value((base + value.substr(kDataWebAddress.size())).c_str());
    }
  }
}

void LabData::Validate() const {
  ValidateRecords(distributors_, "distributors.xml");
  ValidateRecords(catalog_, "catalog.xml");
  ValidateRecords(customers_, "customers.xml");
  ValidateRecords(provinces_, "provinces.xml");
  ValidateRecords(orders_, "orders.xml");
  ValidateRecords(ftp_, "ftp.xml");
  ValidateRecords(versions_, "versions.xml");
}

const FieldAliases& LabData::CustomerAsCliente() {
  static const FieldAliases aliases = {{"cpostal", "codigopostal"},
                                       {"marketing", "aceptaMarketing"},
                                       {"credito_activo", "creditoActivo"},
                                       {"credito_valor", "credito"},
                                       {"credito_ilimitado", "creditoIlimitado"},
                                       {"aplicar_descuentos", "aplicarDescuentos"},
                                       {"percent_descuento", "percentDescuento"}};
  return aliases;
}

std::optional<std::string> LabData::Picture(std::string_view name) const {
  return FileOf("pictures", name);
}

std::optional<std::string> LabData::Download(std::string_view name) const {
  return FileOf("descargas", name);
}

std::optional<std::string> LabData::FileOf(std::string_view subfolder,
                                           std::string_view name) const {
  if (!IsPlainFileName(name)) return std::nullopt;
  const std::filesystem::path folder = folder_ / subfolder;
  std::error_code ec;
  // The listing is compared name by name, which finds "TAPA_1.PNG" for "tapa_1.png" on a
  // case-sensitive disk too; a missing folder gives an empty listing and so nullopt.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!EqualsNoCase(entry.path().filename().string(), name)) continue;
    if (!entry.is_regular_file() || entry.file_size() > kMaxFileBytes) return std::nullopt;
    std::ifstream in(entry.path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return std::nullopt;
}

}  // namespace labsim
