#include "persist/persist_manager.h"

#include "album/document/document.h"
#include "packages/project_package.h"
#include "packages/template_package.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"
#include "platform/bitmap32.h"

namespace persist {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void NotBuilt(const char* what) {
  throw EPersistError(std::string("TPersistManager.") + what + ": not built yet");
}

}  // namespace

TPersistManager::TPersistManager() = default;
TPersistManager::~TPersistManager() = default;

TPersistManager& TPersistManager::GetInstance() {
  return foundation::TSingleton::GetInstance<TPersistManager>();
}

TPersistXML& TPersistManager::GetXmlPersist() {
  if (!FXmlPersist) FXmlPersist = std::make_unique<TPersistXML>("");
  return *FXmlPersist;
}

IPersistReader& TPersistManager::GetXmlReader() { return GetXmlPersist(); }

std::unique_ptr<packages::TNVC> TPersistManager::UnpackProject(const fs::path&, int32_t&) {
  NotBuilt("UnpackProject");
}
void TPersistManager::OpenProject(const std::string&, album::TDocument&,
                                  const TPersists::TErrorEvent&, bool, bool) {
  NotBuilt("OpenProject");
}
fs::path TPersistManager::PrepareOpen(TPersistXML&, const fs::path&, bool, bool,
                                      album::TDocument&) {
  NotBuilt("PrepareOpen");
}
void TPersistManager::LoadDocument(IPersistReader&, album::TDocument&) { NotBuilt("LoadDocument"); }
void TPersistManager::SaveProject(album::TDocument&, const fs::path&, const TProjectStoreInfo&,
                                  bool, bool, bool) {
  NotBuilt("SaveProject");
}
void TPersistManager::WriteDocumentXml(album::TDocument&, TPersistXML&, const fs::path&, bool, bool,
                                       bool, const std::string&) {
  NotBuilt("WriteDocumentXml");
}
void TPersistManager::StorePackageUnlessTemporary(album::TDocument&, const fs::path&,
                                                  const TProjectStoreInfo&) {
  NotBuilt("StorePackageUnlessTemporary");
}
void TPersistManager::StoreProjectPackage(const fs::path&, const fs::path&,
                                          const TProjectStoreInfo&) {
  NotBuilt("StoreProjectPackage");
}
void TPersistManager::DeleteUnusedFiles(const std::vector<std::string>&, const fs::path&) {
  NotBuilt("DeleteUnusedFiles");
}
void TPersistManager::ApplyTemplate(album::TPage&, const fs::path&, bool,
                                    std::vector<engine::TdtpShape*>*) {
  NotBuilt("ApplyTemplate");
}
void TPersistManager::UnpackTemplateFile(const fs::path&, album::TDocument&, fs::path&, fs::path&) {
  NotBuilt("UnpackTemplateFile");
}
void TPersistManager::SaveTemplate(album::TPage&, const fs::path&, bool, bool, bool, bool,
                                   const std::string&, bool, const std::vector<std::string>&) {
  NotBuilt("SaveTemplate");
}
void TPersistManager::TransferShape(album::TPage&, TPersistXML&, bool) {
  NotBuilt("TransferShape");
}
void TPersistManager::CopyTemplateImages(const TPersists&, const fs::path&, bool,
                                         const std::vector<std::string>&, const fs::path&) {
  NotBuilt("CopyTemplateImages");
}
std::string TPersistManager::FindTemplateImage(const fs::path&, const std::string&,
                                               const std::vector<std::string>&) {
  NotBuilt("FindTemplateImage");
}
void TPersistManager::PackTemplate(bool, const fs::path&, bool, const fs::path&) {
  NotBuilt("PackTemplate");
}
std::unique_ptr<packages::TNVT> TPersistManager::OpenTemplatePackage(const fs::path&, int32_t&) {
  NotBuilt("OpenTemplatePackage");
}
TProjectThumbs TPersistManager::ExtractLegacyProjectThumbs(fs::path) {
  NotBuilt("ExtractLegacyProjectThumbs");
}
TProjectThumbs TPersistManager::ExtractProjectThumbs(fs::path) { NotBuilt("ExtractProjectThumbs"); }
std::unique_ptr<platform::TBitmap32> TPersistManager::GetProjectMainThumb(fs::path) {
  NotBuilt("GetProjectMainThumb");
}
TResourcePackageThumbs TPersistManager::ExtractResourcePackageThumbs(fs::path) {
  NotBuilt("ExtractResourcePackageThumbs");
}
TCompiledPackageThumbs TPersistManager::ExtractCompiledResourcePackageThumbs(fs::path) {
  NotBuilt("ExtractCompiledResourcePackageThumbs");
}

TPersistDoc& TPersistManager::Adapter(album::TDocument& document) {
  if (!FAdapter) FAdapter = std::make_unique<TPersistDoc>(&document);
  FAdapter->SetDocument(&document);
  return *FAdapter;
}

}  // namespace persist
