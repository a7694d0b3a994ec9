/*
 * Builds the list of categories and application links for the start page, from the catalogue
 * service or, in LoadLiteCategories, from the folders of a batch input. LoadCategories also keeps
 * the service's translations, which Translate then searches, so names are translated only after a
 * load. Pictures not found in the local folder are requested along the way, and a failed picture
 * request does not stop the list.
 */
#include "shell/wizard/category_loader.h"

#include <system_error>

#include "foundation/settings/settings.h"
#include "foundation/soap/db_interface_soap.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/soap/soap_errors.h"
#include "platform/contained_path.h"
#include "platform/safe_file.h"
#include "shell/server/service_call.h"

namespace shell {
namespace fs = std::filesystem;
namespace db = foundation::dbinterface;

namespace {

std::string TextOf(const foundation::TSoapText& text) { return text.value_or(std::string()); }

// The picture's name with its last four characters replaced by ".png".
std::string PngName(const std::string& fileName) {
  // "libros.jpg" gives "libros.png"; a name of four characters or fewer leaves just ".png".
  return (fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string()) + ".png";
}

}  // namespace

TCategoryLoader::TCategoryLoader(TWizardSettings settings, fs::path userAppDir)
    : FSettings(std::move(settings)), FUserAppDir(std::move(userAppDir)) {}

fs::path TCategoryLoader::PictureFolder() const { return FUserAppDir / "MAIN_CATEGORIES"; }

fs::path TCategoryLoader::PicturePath(const std::string& fileName) const {
  // An empty name gives the folder itself with a trailing separator, so a category's ImagePath is
  // not empty even without a picture. Other names come from the service and go through
  // ContainedPath before they are used as a path.
  return fileName.empty() ? PictureFolder() / ""
                          : platform::ContainedPath(PictureFolder(), fileName);
}

// The categories are required and the links are not: a failed first call raises, a failed second
// one is swallowed. alphabeticalOrder is written only after the first answer has arrived, so on an
// exception there the caller's value stands.
TCategoryList TCategoryLoader::LoadCategories(bool& alphabeticalOrder) {
  const std::string url = FSettings.ServiceUrl(FSettings.CatalogueService);
  const std::string& distributor = FSettings.DistributorId;
  const std::optional<db::lst_new_servicios> answer =
      CallService(foundation::DbInterfaceSoapService(), url, kTimeoutMs, kTimeoutMs,
                  db::getNewServicios{distributor, foundation::HashWithSeed(distributor)},
                  foundation::TSoapC::ReadCacheOrInstallServDisp, foundation::TSoapC::WriteCache);
  if (!answer) throw foundation::ESoapError("servicios=nil");
  alphabeticalOrder = answer->orden_alfabetico;
  // Cleared first, so an answer without translations does not leave those of the previous load in
  // use.
  FTranslations.reset();
  if (!TextOf(answer->xml_idiomas).empty()) FTranslations.load_string(answer->xml_idiomas->c_str());
  TCategoryList categories;
  // A missing list is treated as an empty one. The category reference is used only within its own
  // pass, because the next emplace_back may move the elements.
  for (const db::dt_tipo& type : answer->tipo.value_or(std::vector<db::dt_tipo>{})) {
    TCategoria& category = categories.emplace_back();
    category.Name = TextOf(type.nombre);
    category.Book = type.libro;
    category.ImagePath = PicturePath(TextOf(type.imagen)).string();
    EnsurePicture(category.ImagePath, TextOf(type.imagen));
  }
  // Entries added before a failure in this block stay in the list.
  try {
    const db::ArrayOfLst_aplicaciones links =
        CallService(foundation::DbInterfaceSoapService(), url, kTimeoutMs, kTimeoutMs,
                    db::GetLinksAplicaciones{distributor, foundation::HashWithSeed(distributor)},
                    foundation::TSoapC::ReadCacheOrInstallServDisp, foundation::TSoapC::WriteCache);
    for (const db::lst_aplicaciones& link : links.value_or(std::vector<db::lst_aplicaciones>{})) {
      TCategoria& category = categories.emplace_back();
      category.Name = TextOf(link.name_);
      category.Link = true;
      category.Url = TextOf(link.url);
      category.ImagePath = PicturePath(TextOf(link.fichero_imagen)).string();
      EnsurePicture(category.ImagePath, TextOf(link.fichero_imagen));
    }
  } catch (const std::exception&) {
    // The links are optional: a start page without them still works.
  }
  return categories;
}

void TCategoryLoader::EnsurePicture(const fs::path& path, const std::string& fileName) {
  std::error_code error;
  // If the existence check itself fails, exists returns false and the picture is requested. The
  // download's result is ignored, so the entry stays either way.
  if (!fileName.empty() && !fs::exists(path, error)) DownloadCategoryImage(fileName);
}

// Mind the result: true means that an exception ended the attempt, false that none did, even if
// the service sent no bytes and nothing was saved.
bool TCategoryLoader::DownloadCategoryImage(const std::string& fileName) {
  try {
    fs::create_directories(PictureFolder());
    const std::string& distributor = FSettings.DistributorId;
    const db::getImageBytes request{fileName, distributor,
                                    foundation::HashWithSeed(fileName + distributor)};
    foundation::TSoapBase64 bytes;
    for (int attempt = 1;; ++attempt) {
      try {
        bytes = CallService(foundation::DbInterfaceSoapService(),
                            FSettings.ServiceUrl(FSettings.CatalogueService), kImageTimeoutMs,
                            kImageTimeoutMs, request, foundation::TSoapC::ReadCache,
                            foundation::TSoapC::WriteCache);
        break;
      } catch (const std::exception&) {
        // The first failure is swallowed and the call repeated once; a second one goes to the
        // outer handler. Each try has its own timeout, so the wait can reach about twice
        // kImageTimeoutMs.
        if (attempt == 2) throw;
      }
    }
    // An empty answer is not saved, so it cannot leave an empty picture file behind.
    if (bytes && !bytes->Data.empty())
      platform::SafeSaveFile(platform::ContainedPath(PictureFolder(), PngName(fileName)),
                             bytes->Data);
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

TCategoryList TCategoryLoader::LoadLiteCategories(const fs::path& batchInput) {
  TCategoryList categories;
  std::error_code error;
  // With the error code, a missing or unreadable folder gives an empty list instead of an
  // exception. The order of the entries is whatever the file system returns.
  for (const fs::directory_entry& entry : fs::directory_iterator(batchInput, error)) {
    if (!entry.is_directory(error)) continue;
    TCategoria& category = categories.emplace_back();
    category.Name = entry.path().filename().string();
    // A subfolder "Bodas" becomes the category "Bodas" with Bodas/logo.png as its picture; whether
    // that file exists is not checked here.
    category.ImagePath = (entry.path() / "logo.png").string();
  }
  return categories;
}

std::string TCategoryLoader::Translate(const std::string& languageCode,
                                       const std::string& itemId) const {
  // The language is a child of the root named by its code. If it is missing, or nothing was
  // loaded, pugixml gives an empty node, the loop finds no items and the id itself is returned.
  const pugi::xml_node language = FTranslations.document_element().child(languageCode.c_str());
  for (const pugi::xml_node item : language.children("item"))
    if (itemId == item.attribute("id").value()) return item.text().get();
  return itemId;
}

}  // namespace shell
