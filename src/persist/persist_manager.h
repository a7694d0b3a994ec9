#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/util/singleton.h"
#include "packages/album_info.h"
#include "packages/tail_directory_archive.h"
#include "persist/persist_error.h"
#include "persist/persists.h"
#include "persist/store_generations.h"

namespace platform {
class TBitmap32;
class TStream;
}  // namespace platform

namespace engine {
class TdtpShape;
}

namespace album {
class TDocument;
class TPage;
}  // namespace album

namespace packages {
class TNVC;
class TNVT;
}  // namespace packages

namespace persist {

class TPersistDoc;
class TPersistXML;
class TProductionExport;
struct TProductionEvents;
struct TProductionHeader;
struct TProductionResult;

// The old folder of an album saved under a new name could not be removed.
class TMoveInSaveexception : public EPersistError {
 public:
  using EPersistError::EPersistError;
};

// A template package could not be unpacked.
class TUnZipError : public EPersistError {
 public:
  using EPersistError::EPersistError;
};

// What a project store records beside the working folder's files ("config.txt" and
// "main_thumb.jpg").
struct TProjectStoreInfo {
  platform::TStream* MainThumb = nullptr;  // none leaves the store's "main_thumb.jpg" as it is
  int32_t ExtendedCover = 0;
  std::string Collection;
  std::string Product;
  int32_t TemplateVersion = -1;  // -1: read from the template package
  std::filesystem::path TemplateFile;
  std::string FolderText;
};

// What the thumbnail readers find in a package.
struct TProjectThumbs {
  std::string Product;
  std::string Collection;
  int32_t ExtendedCover = 0;
  std::filesystem::path ThumbsFolder;
};

struct TResourcePackageThumbs {
  packages::TAlbumInfo Info;
  std::filesystem::path ThumbsFolder;
};

struct TCompiledPackageThumbs {
  packages::TCompiledArchiveInfo Info;
  std::filesystem::path ThumbsFolder;
};

// The one object through which the program opens, saves and stores album projects, applies,
// saves and opens page templates and reads package thumbnails. It connects the definition file
// (TPersistXML) and the album (TPersistDoc) through the pump, and keeps the working folder, the
// project store and the list of images the album really uses in step. Every tree it deletes lies
// inside a folder the program owns (the package temporary folder or the user templates folder);
// anything else is refused. User-interface thread only: callers set the events right before an
// operation.
//
//   auto& manager = foundation::TSingleton::GetInstance<TPersistManager>();
//   manager.OnProgress = ...;
//   manager.SaveProject(document, "/home/u/album.nvc2", info, false, false, false);
class TPersistManager : public foundation::TSingleton {
 public:
  using TProgressEvent = TPersists::TProgressEvent;
  using TMessageEvent = std::function<void(const std::string& text)>;
  using TQuestionEvent = std::function<bool(const std::string& text)>;

  // The progress kind of the store's steps (Stage).
  enum TStoreStage : uint8_t {
    kStageThumbs = 4,
    kStageOldImages = 5,
    kStageImages = 6,
    kStageMainThumb = 7,
  };

  static constexpr const char* kDoubleOnSingleText =
      "No se puede arrastrar una plantilla doble encima de una página simple";
  static constexpr const char* kLessFramesQuestion =
      "La plantilla tiene menos forma de imágen que la página actual. Algunas imágenes pueden "
      "desaparecer, ¿Desea continuar?";
  static constexpr const char* kTemplateDefName = "template";

  TPersistManager();
  ~TPersistManager() override;

  // The program's one manager.
  static TPersistManager& GetInstance();

  TMessageEvent OnMessage;
  TQuestionEvent onLessBitmapShapes;
  TProgressEvent OnProgress;

  // The step of the store in progress; it keeps its last value between stores.
  uint8_t Stage() const { return FStage; }

  std::vector<std::string>& GetUsedFiles() { return FUsedFiles; }
  TPersistXML& GetXmlPersist();
  IPersistReader& GetXmlReader();

  // --- opening ---
  // Unpacks the package into the project work folder's subfolder of the package's base name;
  // resultCode is the package's. The caller owns the package object.
  std::unique_ptr<packages::TNVC> UnpackProject(const std::filesystem::path& packageFile,
                                                int32_t& resultCode);
  // Loads the album from the definition in the project work folder's folderName; the caller has
  // set the document's definition name and package file.
  void OpenProject(const std::string& folderName, album::TDocument& document,
                   const TPersists::TErrorEvent& onError, bool unpack, bool alreadyUnpacked);
  std::filesystem::path PrepareOpen(TPersistXML& persist, const std::filesystem::path& defName,
                                    bool unpack, bool alreadyUnpacked, album::TDocument& document);
  void LoadDocument(IPersistReader& reader, album::TDocument& document);

  // --- saving ---
  // Writes the definition as the package's base name + ".def" in the working folder (moving the
  // working folder when the album gets a new name), then stores it into the package.
  void SaveProject(album::TDocument& document, const std::filesystem::path& packageFile,
                   const TProjectStoreInfo& info, bool copyPackage, bool templateMode,
                   bool overwrite);
  // parentFolder empty: the working folder's parent.
  void WriteDocumentXml(album::TDocument& document, TPersistXML& persist,
                        const std::filesystem::path& parentFolder, bool variantKind,
                        bool templateMode, bool overwrite, const std::string& newName);
  void StorePackageUnlessTemporary(album::TDocument& document,
                                   const std::filesystem::path& packageFile,
                                   const TProjectStoreInfo& info);
  // Puts the working folder into the project store, keeping one previous generation in the
  // "OLD_" folders. The store is rewritten beside itself and put in place only when whole.
  void StoreProjectPackage(const std::filesystem::path& workFolder,
                           const std::filesystem::path& packageFile, const TProjectStoreInfo& info);
  // Deletes the plain files of the folder whose names without extension the list lacks.
  static void DeleteUnusedFiles(const std::vector<std::string>& usedFiles,
                                const std::filesystem::path& folder);

  // --- templates ---
  // Replaces the page's content with the template's page; createdShapes (may be nullptr)
  // receives the shapes made. Asks onLessBitmapShapes when the template has fewer photo frames
  // than the page has photos.
  void ApplyTemplate(album::TPage& page, const std::filesystem::path& templateFile,
                     bool checkPhotoCount, std::vector<engine::TdtpShape*>* createdShapes);
  // Unpacks the template into a fresh temporary folder and moves its images into the album's
  // "ima_src".
  void UnpackTemplateFile(const std::filesystem::path& templateFile, album::TDocument& document,
                          std::filesystem::path& defFile, std::filesystem::path& folder);
  // Saves the page as a template package at targetFile; the package is built in a fresh
  // temporary folder and replaces an older targetFile only when whole.
  void SaveTemplate(album::TPage& page, const std::filesystem::path& targetFile,
                    bool clearStretchContent, bool variantKind, bool withPassword,
                    bool reencodeImages, const std::string& thumbExtension, bool makeThumbnail,
                    const std::vector<std::string>& imageExtensions);
  // Writes the page as a one-page definition through the persist.
  void TransferShape(album::TPage& page, TPersistXML& persist, bool variantKind);
  // The images and thumbnails the persist's used-file list names, from sourceFolder's "ima_src"
  // and "thumbs" into targetFolder's; re-encoded small and signed on request.
  void CopyTemplateImages(const TPersists& persist, const std::filesystem::path& sourceFolder,
                          bool reencode, const std::vector<std::string>& imageExtensions,
                          const std::filesystem::path& targetFolder);
  // The file name (no folder) of name with the last extension of the list found in folder;
  // empty when none is.
  static std::string FindTemplateImage(const std::filesystem::path& folder, const std::string& name,
                                       const std::vector<std::string>& extensions);
  void PackTemplate(bool withPassword, const std::filesystem::path& folder, bool keepThumbnails,
                    const std::filesystem::path& targetFile);
  // Unpacks the product's template package into the user templates folder; a cached copy of
  // another id is replaced. The caller owns the package object.
  std::unique_ptr<packages::TNVT> OpenTemplatePackage(const std::filesystem::path& templateFile,
                                                      int32_t& resultCode);

  // --- package thumbnails ---
  TProjectThumbs ExtractLegacyProjectThumbs(std::filesystem::path file);
  TProjectThumbs ExtractProjectThumbs(std::filesystem::path file);
  // The store's "main_thumb.jpg" for a view of boxWidth x boxHeight, decoded no larger than it
  // needs; nullptr when absent or empty.
  std::unique_ptr<platform::TBitmap32> GetProjectMainThumb(std::filesystem::path file, int boxWidth,
                                                           int boxHeight);
  TResourcePackageThumbs ExtractResourcePackageThumbs(std::filesystem::path file);
  TCompiledPackageThumbs ExtractCompiledResourcePackageThumbs(std::filesystem::path file);

  // --- production ---
  // The production version of the saved project into the resource work folder (see
  // TProductionExport); one export object lives as long as the manager, so the images of later
  // exports are numbered on.
  TProductionResult ExportForProduction(
      album::TDocument* document, const std::filesystem::path& packageFile,
      const std::vector<std::string>& imageExtensions, const TProductionHeader& header,
      const TProductionEvents& events, const std::filesystem::path& sourceFolder,
      const std::string& resourceFolder, bool forceRender, bool losslessAllowed);

 private:
  TPersistDoc& Adapter(album::TDocument& document);
  // Copies the working folder to newDir, deletes the old one and binds the album to the copy.
  void MoveWorkFolder(album::TDocument& document, const std::filesystem::path& newDir,
                      const std::string& newName);
  int32_t StoredTemplateVersion(const TProjectStoreInfo& info) const;
  void ApplyTemplatePump(album::TPage& page, bool checkPhotoCount,
                         std::vector<engine::TdtpShape*>* createdShapes);
  void SaveTemplateThumbnail(album::TPage& page, const std::filesystem::path& folder,
                             const std::string& baseName, const std::string& thumbExtension);

  uint8_t FStage = 0;
  TStoreGenerations FGenerations;
  std::vector<std::string> FUsedFiles;
  std::unique_ptr<TPersistXML> FXmlPersist;
  std::unique_ptr<TPersistDoc> FAdapter;
  std::unique_ptr<TProductionExport> FProduction;
};

}  // namespace persist
