// TPersistManager: page templates applied, saved and opened.
#include <cmath>
#include <system_error>

#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/document/dtp_page.h"
#include "engine/raster/bmp_codec.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_helpers.h"
#include "foundation/settings/settings.h"
#include "foundation/util/folder_helpers.h"
#include "foundation/util/util.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "persist/owned_folders.h"
#include "persist/page_class_facts.h"
#include "persist/persist_doc.h"
#include "persist/persist_manager.h"
#include "persist/persist_xml.h"
#include "persist/safe_copy.h"
#include "platform/bitmap32.h"
#include "platform/cp1252.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/safe_file.h"

namespace persist {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTemplatesPurpose = "templates";
// Thumbnail width in pixels for a page at least as wide as it is high; a taller page gets less,
// see SaveTemplateThumbnail.
constexpr int kThumbnailSide = 200;
constexpr int kPngLevel = 7;
// Used for re-encoded images and for page thumbnails alike.
constexpr int kJpegQuality = 85;
// Where a bitmap file's header holds the file's size (little-endian).
constexpr size_t kBmpFileSizeAt = 2;

// Runs the action when the scope ends, also on failure.
template <typename TAction>
class TAtExit {
 public:
  // Guards run in reverse order of declaration. An action that captures by reference may use only
  // variables declared before its guard, since later ones are already gone when it runs.
  explicit TAtExit(TAction action) : FAction(std::move(action)) {}
  // A destructor is noexcept by default, so an action that throws would end the program. That is
  // why folders are removed here through DeleteQuietly.
  ~TAtExit() { FAction(); }
  // A copy would run the action a second time.
  TAtExit(const TAtExit&) = delete;
  TAtExit& operator=(const TAtExit&) = delete;

 private:
  TAction FAction;
};

// A clean-up whose own failure must not hide the error being raised.
void DeleteQuietly(const fs::path& folder) {
  try {
    TOwnedFolders::DeleteTree(folder);
  } catch (const std::exception&) {
    // Left for the start-up's emptying of the temporary folder.
  }
}

album::TDocument& DocumentOf(const album::TPage& page) {
  album::TDocument* document = page.AlbumDocument();
  // Turned into an error here so that the callers can work with a reference and need no null test.
  if (!document) throw EPersistError("The page belongs to no album");
  return *document;
}

void CopyOrFail(const fs::path& source, const fs::path& target) {
  std::error_code error;
  // The overload with an error code does not throw on a failed copy, which leaves room for a
  // message that names both files. An existing target is replaced.
  if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, error))
    throw EPersistError("error al copiar \"" + source.string() + "\" a \"" + target.string() +
                        "\"");
}

bool IsPng(const fs::path& file) {
  // Goes by the extension, in any case, and not by the content; the same answer picks the decoder
  // and the encoder in ReencodeSigned.
  return platform::SameNameNoCase(file.extension().string(), ".png");
}

// Shorter side 500 pixels, PNG with alpha at level 7 or JPEG of quality 85, then signed.
void ReencodeSigned(const fs::path& source, const fs::path& target) {
  platform::TBitmap32 picture;
  if (IsPng(source)) {
    engine::LoadPngFileToBitmap32(picture, source, false);
  } else {
    engine::TJpegImageSize size;
    engine::LoadJpegFileToBitmap32(source, picture, size);
  }
  const std::unique_ptr<platform::TBitmap32> small = foundation::ShrinkShortSideTo500(picture);
  if (IsPng(source))
    engine::SaveBitmap32ToPngFile(*small, target, true, kPngLevel);
  else
    engine::SaveBitmap32ToJpegFile(*small, target, kJpegQuality);
  // Must come last: saving the picture writes the file, and the signature belongs after the
  // picture's data.
  foundation::AppendTextToFile(target, foundation::PictureSignatureMarker());
}

// A bitmap file with the signature after its pixels; the header's file size counts the whole
// file, signature included, as readers that check it expect.
std::string SignedBmp(const platform::TBitmap32& picture) {
  platform::TMemoryStream stream;
  engine::SaveBmpToStream(stream, picture);
  std::string bytes(reinterpret_cast<const char*>(stream.Memory()), stream.Bytes().size());
  // Added before the size is taken, so that the size below includes it.
  bytes += platform::Utf8ToCp1252(foundation::PictureSignatureMarker());
  const auto size = static_cast<uint32_t>(bytes.size());
  // Overwrites the four size bytes, lowest first. A file of 70000 bytes (0x00011170) gets 70 11 01
  // 00 at offsets 2 to 5.
  for (int i = 0; i < 4; ++i) bytes[kBmpFileSizeAt + i] = static_cast<char>(size >> (8 * i));
  return bytes;
}

// The working pictures of the page's photo frames, kept aside while a template replaces the
// frames: clearing a frame deletes its picture when no other frame shows it, yet the saved
// photos go into the template's frames afterwards and the template may name the same files.
class TKeptPictures {
 public:
  explicit TKeptPictures(const album::TPage& page)
      : FFolder(TOwnedFolders::MakeTempFolder("kept")), FImages(DocumentOf(page).GetImaSrcDir()) {
    for (int i = 0; i < page.GetShapeCount(); ++i) {
      const auto* frame = dynamic_cast<const album::TBitmapShape*>(page.GetShapes(i));
      // Shapes that are no photo frames, empty frames and frames without a file have no picture to
      // keep.
      if (!frame || frame->GetEmpty() || frame->FileName().empty()) continue;
      const fs::path file = frame->FileName();
      std::error_code error;
      // Pictures outside the album's image folder are left out. Two frames that show the same file
      // lead to one copy, the second being skipped, and a copy that fails is passed over without
      // an error.
      if (file.parent_path() == FImages && fs::is_regular_file(file, error))
        fs::copy_file(file, FFolder / file.filename(), fs::copy_options::skip_existing, error);
    }
  }
  // Pictures that Restore did not need to move back are deleted with the folder.
  ~TKeptPictures() { DeleteQuietly(FFolder); }
  TKeptPictures(const TKeptPictures&) = delete;
  TKeptPictures& operator=(const TKeptPictures&) = delete;

  // Puts back the pictures that went meanwhile.
  void Restore() const {
    std::error_code error;
    // A file that is still in the image folder, or that the template brought under the same name,
    // is left alone; just the missing ones are moved back.
    for (const auto& entry : fs::directory_iterator(FFolder, error))
      if (!fs::exists(FImages / entry.path().filename()))
        fs::rename(entry.path(), FImages / entry.path().filename());
  }

 private:
  fs::path FFolder;
  fs::path FImages;
};

}  // namespace

void TPersistManager::ApplyTemplate(album::TPage& page, const fs::path& templateFile,
                                    bool checkPhotoCount,
                                    std::vector<engine::TdtpShape*>* createdShapes) {
  // Emptied before any step can fail or be declined, so the caller does not find shapes of an
  // earlier call in it.
  if (createdShapes) createdShapes->clear();
  album::TDocument& document = DocumentOf(page);
  fs::path defFile, folder;
  UnpackTemplateFile(templateFile, document, defFile, folder);
  // The definition is read from this folder, so it has to last until the pump is done. The guards
  // declared further down run before this one.
  const TAtExit removeFolder([&] { DeleteQuietly(folder); });
  TPersistXML& persist = GetXmlPersist();
  persist.SetFileName(defFile.string());
  persist.Open();
  persist.FirstPage();
  TPersistDoc& adapter = Adapter(document);
  // UnpackTemplateFile has moved the template's images into the album, so both directories point
  // there and not to the temporary folder.
  adapter.FirstImageDir = document.GetImaSrcDir().string();
  adapter.ImaSrcDir = adapter.FirstImageDir;
  page.SetApplyingTemplate(true);
  // The adapter is shared with the other operations: a shift left on it would displace the shapes
  // of the next transfer.
  const TAtExit restore([&] {
    adapter.XShift = 0;
    page.SetApplyingTemplate(false);
  });
  adapter.SetTarget(&page);
  TPersistXML::TTemplatePageInfo info;
  persist.GetTemplatePageInfo(info);
  const bool singleTemplate = TPageClassFacts::IsSinglePage(info.PageClass);
  // A double template does not fit on a single page: the user gets a message and the page's shapes
  // stay as they are. The opposite case, a single template on a double page, is allowed.
  if (!singleTemplate && page.IsSinglePage()) {
    if (OnMessage) OnMessage(kDoubleOnSingleText);
    return;
  }
  bool accepted = true;
  if (checkPhotoCount) {
    // SaveState also keeps the state from which ApplyTemplatePump refills the new frames, so it
    // has to run before the page is cleared.
    const int photos = page.SaveState(singleTemplate);
    // With 5 photo frames of which 1 is virtual, 4 count: a page with 4 photos is accepted at
    // once, one with 5 leads to the question.
    accepted = info.PhotoCount - info.VirtualImageCount >= photos;
  }
  // Drops the saved state on each way out from here: after the pump has restored from it, when the
  // user declines, and on an error.
  const TAtExit discard([&] {
    if (checkPhotoCount) page.DiscardState();
  });
  if (!accepted) {
    // Without a handler nobody can agree to losing photos, so the template is refused with an
    // error before the page is cleared.
    if (!onLessBitmapShapes)
      throw EPersistError("onLessBitmapShapes not assigned: " + templateFile.string() + " has " +
                          std::to_string(info.PhotoCount) + " photo frames");
    accepted = onLessBitmapShapes(kLessFramesQuestion);
  }
  if (accepted) ApplyTemplatePump(page, checkPhotoCount, createdShapes);
}

// Relies on ApplyTemplate having opened the definition at its first page, set the adapter's target
// and, when checkPhotoCount is set, saved the page's state.
void TPersistManager::ApplyTemplatePump(album::TPage& page, bool checkPhotoCount,
                                        std::vector<engine::TdtpShape*>* createdShapes) {
  TPersistXML& persist = GetXmlPersist();
  TPersistDoc& adapter = Adapter(DocumentOf(page));
  adapter.ResetBackgroundIndex();
  adapter.Kind = TPersists::kApplyTemplate;
  TPersistXML::TTemplatePageInfo info;
  persist.GetTemplatePageInfo(info);
  const bool singleTemplate = TPageClassFacts::IsSinglePage(info.PageClass);
  auto* spread = dynamic_cast<album::TDoublePage*>(&page);
  // Has to be made before the page is cleared below, while the frames still name their pictures.
  const TKeptPictures kept(page);
  if (singleTemplate) {
    adapter.XShift = page.GetFoldPosition();
    // With a fold position of 200 and margins of 10, half 1 gets 200 - 5 = 195 and the other half
    // 200 + 5 = 205. Without TemplateShift, or on a page that is no TDoublePage, the shift stays
    // at the fold position.
    if (info.TemplateShift && spread)
      adapter.XShift +=
          spread->ActiveHalf() == 1 ? -page.GetMarginRight() / 2 : page.GetMarginLeft() / 2;
    page.ClearShapes();
  } else {
    adapter.XShift = 0;
    page.ClearForTemplate();
  }
  // Right after the clearing, because the transfer and RestoreState below may need these files
  // again.
  kept.Restore();
  adapter.TemplateShiftSide = info.Orientation;
  adapter.TemplateShiftAmount = info.Margin;
  // The pump records the shapes it makes from here on; the list starts empty so that it holds
  // those of this template alone.
  adapter.CollectShapes = true;
  adapter.CreatedShapes.clear();
  // Runs at the end of the function, after RestoreState and the copy for the caller have read the
  // list.
  const TAtExit stopCollecting([&] {
    adapter.CollectShapes = false;
    adapter.CreatedShapes.clear();
  });
  // The template's setting is taken over when both halves may be edited and the spread's
  // background is split at present; otherwise the spread keeps what it has.
  if (spread && spread->GetLogicPage(0).Editable() && spread->GetLogicPage(1).Editable() &&
      spread->SplitBackground())
    spread->SetSplitBackground(persist.GetDoubleBackground());
  if (singleTemplate && page.IsSinglePage() && !page.IsCover()) {
    // Replaces the template's own Orientation set above, and must do so before the geometry and
    // the shapes are transferred.
    adapter.TemplateShiftSide = 2;
    adapter.TransferPageGeometry(adapter, persist);
  }
  adapter.TransferShapes(adapter, persist);
  page.RelayoutBackgrounds();
  page.BringTextShapesToFront();
  // The photos saved by SaveState go into the new frames, so this has to wait until the transfer
  // has created them.
  if (checkPhotoCount) page.RestoreState(adapter.CreatedShapes);
  // A copy of the list, since the guard above empties the adapter's own.
  if (createdShapes) *createdShapes = adapter.CreatedShapes;
}

void TPersistManager::UnpackTemplateFile(const fs::path& templateFile, album::TDocument& document,
                                         fs::path& defFile, fs::path& folder) {
  // A fresh folder of its own: the template's name never leads to a folder of the user's.
  folder = TOwnedFolders::MakeTempFolder(kTemplatesPurpose);
  try {
    // The inner block turns a failure of unpacking, a missing definition included, into
    // TUnZipError with the same text. An error while moving the images keeps its own type.
    try {
      packages::TNVB package;
      package.OnProgress = OnProgress;
      package.PackageFile = templateFile;
      int32_t resultCode = 0;
      package.Unpack(templateFile, folder, resultCode);
      // Emptied first because the test after the search takes an empty path to mean that nothing
      // was found.
      defFile.clear();
      packages::TNVB::FindDefFile(folder, defFile);
      if (defFile.empty()) throw EPersistError("no definition in " + templateFile.string());
    } catch (const std::exception& e) {
      throw TUnZipError(e.what());
    }
    const std::optional<fs::path> images =
        platform::FindFileNoCase(folder, packages::TNVB::GetImaSrcName());
    // A template without an image folder is accepted; there is just nothing to move.
    if (images) foundation::TUtil::MoveFolderFiles(*images, document.GetImaSrcDir());
  } catch (...) {
    DeleteQuietly(folder);
    throw;
  }
}

void TPersistManager::SaveTemplate(album::TPage& page, const fs::path& targetFile,
                                   bool clearStretchContent, bool variantKind, bool withPassword,
                                   bool reencodeImages, const std::string& thumbExtension,
                                   bool makeThumbnail,
                                   const std::vector<std::string>& imageExtensions) {
  FUsedFiles.clear();
  album::TDocument& document = DocumentOf(page);
  TPersistDoc& adapter = Adapter(document);
  TPersistXML& persist = GetXmlPersist();
  adapter.ClearStretchContent = clearStretchContent;
  adapter.UsedFiles = &FUsedFiles;
  // CopyTemplateImages reads the list through the persist, while the adapter holds the same one,
  // so both must point to it before TransferShape runs.
  persist.UsedFiles = &FUsedFiles;
  // Built in a fresh folder: the target's name never leads to a folder of the user's.
  const fs::path root = TOwnedFolders::MakeTempFolder(kTemplatesPurpose);
  const TAtExit removeRoot([&] { DeleteQuietly(root); });
  const std::string baseName = targetFile.stem().string();
  // For a target with the base name "beach" the content is gathered in "beach" under the fresh
  // root, and the definition in it is "template.def" whatever the target is called.
  const fs::path folder = root / baseName;
  fs::create_directories(folder);
  persist.SetFileName((folder / (std::string(kTemplateDefName) + ".def")).string());
  try {
    // The order matters: the transfer fills the list of used files from which the next call
    // copies.
    TransferShape(page, persist, variantKind);
    CopyTemplateImages(persist, document.WorkFolder(), reencodeImages, imageExtensions, folder);
  } catch (...) {
    // Reset on both ways out, because the adapter outlives this save and a later one would
    // otherwise clear content too.
    adapter.ClearStretchContent = false;
    throw;
  }
  adapter.ClearStretchContent = false;
  // Must come before the packing, which takes the folder as it stands.
  if (makeThumbnail) SaveTemplateThumbnail(page, folder, baseName, thumbExtension);
  PackTemplate(withPassword, folder, true, targetFile);
}

void TPersistManager::SaveTemplateThumbnail(album::TPage& page, const fs::path& folder,
                                            const std::string& baseName,
                                            const std::string& thumbExtension) {
  const float width = page.GetPageWidth();
  const float height = page.GetPageHeight();
  // A page of 200 x 300 gets 200 * 200 / 300 = 133 pixels of width; one of 300 x 200 gets the full
  // 200. The lower bound of 1 keeps a tiny height from blowing up the quotient.
  const int side =
      width >= height
          ? kThumbnailSide
          : static_cast<int>(std::nearbyint(kThumbnailSide * width / std::max(height, 1.0f)));
  const std::unique_ptr<platform::TBitmap32> thumbnail =
      engine::CreateShapeBitmap(page, side, false);
  if (!thumbnail) throw EPersistError("The page's thumbnail could not be drawn");
  const fs::path thumbs = folder / packages::TNVB::GetThumbsName();
  fs::create_directories(thumbs);
  const bool bmp = platform::SameNameNoCase(thumbExtension, ".BMP");
  const fs::path file = thumbs / (baseName + (bmp ? ".bmp" : ".jpg"));
  // The bitmap is built whole in memory, since its header has to count the signature; for a JPEG
  // the signature is simply appended to the saved file.
  if (bmp) return platform::SafeSaveFile(file, SignedBmp(*thumbnail));
  engine::SaveBitmap32ToJpegFile(*thumbnail, file, kJpegQuality);
  foundation::AppendTextToFile(file, foundation::PictureSignatureMarker());
}

void TPersistManager::TransferShape(album::TPage& page, TPersistXML& persist, bool variantKind) {
  TPersistDoc& adapter = Adapter(DocumentOf(page));
  adapter.Kind = variantKind ? TPersists::kSaveTemplateVariant : TPersists::kSaveTemplate;
  // The album's own page thumbnails stay as they are.
  adapter.ThumbsDir.clear();
  // Document and page list are opened by hand around a single TransferPage, because the adapter's
  // Transfer would take the place of the whole sequence. EndDocument closes what is begun here.
  persist.NewDocument();
  persist.BeginDocument();
  persist.BeginPages();
  adapter.Open();
  adapter.SetTarget(&page);
  bool abort = false;
  adapter.TransferPage(persist, adapter, abort, true);
  persist.EndDocument();
}

void TPersistManager::CopyTemplateImages(const TPersists& persist, const fs::path& sourceFolder,
                                         bool reencode,
                                         const std::vector<std::string>& imageExtensions,
                                         const fs::path& targetFolder) {
  // Comes before the test for a list, so the target has its folders even when there is nothing to
  // copy.
  packages::TNVB::CreateFolders(targetFolder, false);
  if (!persist.UsedFiles) return;
  const fs::path sourceImages = sourceFolder / packages::TNVB::GetImaSrcName();
  const fs::path sourceThumbs = sourceFolder / packages::TNVB::GetThumbsName();
  const fs::path targetImages = targetFolder / packages::TNVB::GetImaSrcName();
  const fs::path targetThumbs = targetFolder / packages::TNVB::GetThumbsName();
  const std::vector<std::string>& names = *persist.UsedFiles;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    // Looked up in any case and copied under the name it has on disk. A name without such a
    // thumbnail is no error, and its image is still looked for.
    if (const auto thumb = platform::FindFileNoCase(sourceThumbs, *name + ".bmp"))
      CopyOrFail(*thumb, targetThumbs / thumb->filename());
    const std::string image = FindTemplateImage(sourceImages, *name, imageExtensions);
    // A listed name for which no image is found is skipped without an error.
    if (image.empty()) continue;
    if (reencode)
      ReencodeSigned(sourceImages / image, targetImages / image);
    else
      CopyOrFail(sourceImages / image, targetImages / image);
  }
}

std::string TPersistManager::FindTemplateImage(const fs::path& folder, const std::string& name,
                                               const std::vector<std::string>& extensions) {
  // An extension in the name is dropped, so "IMG_1.jpg" and "IMG_1" look for the same files.
  const std::string stem = fs::path(name).stem().string();
  // Searched from the end: with ".jpg" and ".png" in the list and both files present, the PNG is
  // returned. The extensions must carry their dot, as they are appended as they are.
  for (auto extension = extensions.rbegin(); extension != extensions.rend(); ++extension)
    if (const auto found = platform::FindFileNoCase(folder, stem + *extension))
      return found->filename().string();
  return {};
}

void TPersistManager::PackTemplate(bool withPassword, const fs::path& folder, bool keepThumbnails,
                                   const fs::path& targetFile) {
  // Packed beside the folder, then copied over the target only once whole.
  const fs::path packed = folder.parent_path() / (targetFile.stem().string() + ".pack");
  packages::TNVB package;
  package.OnProgress = OnProgress;
  // Pack hands back the package's name, and the steps below use that one rather than the path
  // asked for.
  std::string packageName;
  package.Pack(packed, folder, withPassword, packageName);
  package.PackageFile = packageName;
  // Has to happen before the copy, or the target would still contain the thumbnails.
  if (!keepThumbnails) package.DeleteThumbsFromZip(folder);
  SafeCopyFile(packageName, targetFile);
}

std::unique_ptr<packages::TNVT> TPersistManager::OpenTemplatePackage(const fs::path& templateFile,
                                                                     int32_t& resultCode) {
  // A copy, because the collapsing below changes the path in place.
  fs::path file = templateFile;
  foundation::TUtil::CollapseDoubleBackslashes(file);
  const std::string baseName = file.stem().string();
  const fs::path folder = packages::TNVT::GetUserTemplatesDir() / baseName;
  const bool packed =
      platform::SameNameNoCase(file.extension().string(), packages::TNVT::GetExt() + "2");
  // No id is read for the extension that ends in "2"; the empty id then leaves a cached folder in
  // place and the package is unpacked over it.
  const std::string packageId = packed ? std::string() : packages::TNVT::ReadPackageId(file);
  // The cached folder goes when the package has an id and the folder's differs, so files of
  // another template do not mix with the new ones. With equal ids it is kept.
  if (!packageId.empty() && packageId != packages::TNVT::ReadFolderId(folder))
    TOwnedFolders::DeleteTree(folder);
  auto package = std::make_unique<packages::TNVT>();
  package->PackageFile = file;
  package->OnProgress = OnProgress;
  package->Unpack(file, folder, resultCode);
  // Returned whatever resultCode says, so the caller has to look at the code as well as the
  // object.
  return package;
}

}  // namespace persist
