// TdtpDocument: the document archive. "Index.xml" holds the settings, "Page%.4d.xml" and
// "Thumb%.4d.bmp" each page and its thumbnail, "Fonts.dat" the embedded fonts. Saving rewrites
// only changed pages; loading reads the index and thumbnails, and each page when first shown.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/document/dtp_document.h"
#include "engine/raster/bmp_codec.h"
#include "engine/raster/xml_bitmaps.h"
#include "engine/resources/dtp_resource_thread.h"
#include "engine/storage/xml_values.h"
#include "platform/color.h"
#include "platform/memory_stream.h"

namespace engine {

namespace {

// Upper limits applied to sizes and resolutions read from an index, so an absurd setting cannot
// ask for a huge bitmap or page.
constexpr float kMaxResolutionDpm = 100;  // 2540 dots per inch
constexpr int kMaxThumbnailSize = 1024;
constexpr float kMaxPageSize = 10000;  // millimetres

// Sets a flag for a scope and puts the previous value back.
class TFlagScope {
 public:
  // The old value is taken before the flag is raised, so scopes can nest: a page read while the
  // whole document is loading puts back true, not false. The scope keeps a reference, so the flag
  // must outlive it.
  explicit TFlagScope(bool& flag) : FFlag(flag), FSaved(flag) { FFlag = true; }
  ~TFlagScope() { FFlag = FSaved; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
  bool FSaved;
};

// Returns a handle to the root element, which stays usable only while the caller's document lives.
pugi::xml_node NewXmlDocument(pugi::xml_document& document, const char* root) {
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  return document.append_child(root);
}

platform::TMemoryStream XmlToStream(const pugi::xml_document& document) {
  const std::string text = SaveXmlToString(document);
  return platform::TMemoryStream(std::vector<uint8_t>(text.begin(), text.end()));
}

std::string StreamText(platform::TMemoryStream& stream) {
  const std::vector<uint8_t>& bytes = stream.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// An enumeration value read from the settings: the read default for anything out of range.
template <class T>
T ReadEnum(pugi::xml_node node, const char* name, int highest, T fallback) {
  // Works only for enumerations numbered from 0 without gaps, with highest as the last accepted
  // value. With highest 1 and fallback 0, a stored 2 or -1 gives 0.
  const int32_t value = ReadInteger(node, name, fallback);
  return value >= 0 && value <= highest ? static_cast<T>(value) : fallback;
}

// A size or resolution: the read default for anything not above 0, at most highest.
float ReadPositive(pugi::xml_node node, const char* name, float fallback, float highest) {
  // The limit is applied in double, before narrowing, so a value too large for a float ends at
  // highest instead of overflowing. With highest 100, a stored 250 gives 100, while 0, -3 or an
  // infinity gives the fallback.
  const double value = ReadFloat(node, name, fallback);
  if (!std::isfinite(value) || value <= 0) return fallback;
  return static_cast<float>(std::min(value, static_cast<double>(highest)));
}

// The page's thumbnail, or none when a shape cannot be painted (a damaged picture, say): the
// thumbnail is only a preview, and the page itself must still be saved.
const platform::TBitmap32* RenderThumbnail(TdtpPage& page) {
  try {
    // Only runtime errors count as a shape that cannot be painted. Any other exception, such as a
    // failed allocation, passes through and stops the save.
    return page.GetThumbnail();
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

// The stored form of ViewStyle numbers print layout 0 and normal 1.
int32_t StoredViewStyle(TViewStyle style) { return style == vsNormal ? 1 : 0; }

}  // namespace

// Zero and negative sizes give the fallback, larger ones are cut to the limit: with fallback 80, 0
// gives 80 and 5000 gives 1024. The fallback itself is not limited.
int TdtpDocument::ClampThumbnailSize(int value, int fallback) {
  if (value <= 0) return fallback;
  return std::min(value, kMaxThumbnailSize);
}

// --- saving ---

void TdtpDocument::SaveToFile(const std::filesystem::path& fileName) {
  CheckNotBusy();
  TBusyScope busy(*this, crHourGlass);
  TResourceScope lock;
  // Brings the archive up to date first; if that throws, the target file is not touched.
  SaveToArchive();
  FArchive->SaveToFile(fileName);
}

void TdtpDocument::SaveToStream(platform::TStream& stream) {
  CheckNotBusy();
  TBusyScope busy(*this, crHourGlass);
  TResourceScope lock;
  SaveToArchive();
  FArchive->SaveToStream(stream);
}

// Order matters here: the streams are written, then committed, and only then does the document
// count as unmodified. An exception on the way skips the last steps, so the document keeps its
// modified state and its undo history.
void TdtpDocument::SaveToArchive() {
  if (!FArchive) throw EDocumentError("Archive does not exist");
  TResourceScope lock;
  // One working index for the whole save, written when every stream is in place.
  TzsStorage::TUpdate update(*FArchive);
  // The settings are written on every save, even when no page has changed.
  WriteIndex();
  const int count = GetPageCount();
  for (int i = 0; i < count; ++i) {
    const TdtpPage& page = *FPages[i];
    // A page not read yet is what the archive holds, or lacks: there is nothing to write.
    if (!page.Loaded()) continue;
    // Being unmodified is not enough to skip a page: one whose stream is not in the archive yet
    // must still be written, or it would be missing after the next load.
    if (!page.Modified() && FArchive->StreamExists(PageStreamName(i))) continue;
    SavePage(i, count);
    // Writing the page may have decoded its pictures; an unchanged page touched nothing.
    TrimResourceCache();
  }
  update.Commit();
  DoProgress(ptSave, count, count, 1);
  SetModified(false);
  // Unless undo is allowed to reach past a save, the history ends here.
  if (!FUndoPastSave) ClearUndo();
}

// Index counts from 0, while the Index attribute and the progress number count from 1. Each page
// owns an equal share of the progress bar: for index 2 of 4 pages the steps report 0.55, 0.65 and
// 0.675, and painting the thumbnail takes up the rest.
void TdtpDocument::SavePage(int index, int count) {
  TdtpPage& page = *FPages[index];
  pugi::xml_document document;
  pugi::xml_node root = NewXmlDocument(document, "Page");
  root.append_attribute("Index") = index + 1;
  page.SaveToXml(root);
  DoProgress(ptSave, index + 1, count, (index + 0.2) / count);
  platform::TMemoryStream stream = XmlToStream(document);
  DoProgress(ptSave, index + 1, count, (index + 0.6) / count);
  FArchive->WriteStream(PageStreamName(index), stream);
  DoProgress(ptSave, index + 1, count, (index + 0.7) / count);
  if (!FStoreThumbnails) return;
  const platform::TBitmap32* thumbnail = RenderThumbnail(page);
  if (!thumbnail) {
    // An older thumbnail would show the page as it was before this save, so it goes when no new
    // one can be painted.
    FArchive->DeleteStream(ThumbStreamName(index));
    return;
  }
  platform::TMemoryStream bitmap;
  SaveBmpToStream(bitmap, *thumbnail, 24);
  FArchive->WriteStream(ThumbStreamName(index), bitmap);
}

void TdtpDocument::WriteIndex() {
  pugi::xml_document document;
  WriteSettings(NewXmlDocument(document, "Document"));
  platform::TMemoryStream stream = XmlToStream(document);
  FArchive->WriteStream(kIndexStream, stream);
  // A font stream from an earlier save is left alone here; loading checks the FontEmbedding
  // setting before it reads one.
  if (!FFontEmbedding) return;
  platform::TMemoryStream fonts;
  FFontManager->SaveToStream(fonts);
  FArchive->WriteStream(kFontStream, fonts);
}

// The element names are the contract with ReadSettings, so a name changed here must change there
// too. Some differ from their fields: StretchFilter holds FQuality and ScreenDpm holds FScale.
void TdtpDocument::WriteSettings(pugi::xml_node node) {
  if (!node) return;
  WriteColor(node, "HandleColor", platform::ColorToRGB(FHandleColor), 0);
  WriteColor(node, "HandleEdgeColor", platform::ColorToRGB(FHandleEdgeColor), 0);
  WriteInteger(node, "HotzoneScrolling", FHotzoneScrolling, 0);
  WriteInteger(node, "StretchFilter", FQuality, 0);
  WriteBool(node, "ReadOnly", FReadOnly, false);
  WriteFloat(node, "RenderDpm", FRenderDpm, 0);
  WriteFloat(node, "ScreenDpm", FScale, 0);
  WriteBool(node, "StoreThumbnails", FStoreThumbnails, true);
  WriteBool(node, "ShowMargins", FShowMargins, false);
  WriteBool(node, "SnapToGrid", FSnapToGrid, false);
  WriteFloat(node, "StepAngle", FStepAngle, 0);
  WriteInteger(node, "ViewStyle", StoredViewStyle(FViewStyle), 0);
  WriteFloat(node, "DefaultPageWidth", FDefaultPageWidth, 0);
  WriteFloat(node, "DefaultPageHeight", FDefaultPageHeight, 0);
  WriteFloat(node, "DefaultMarginLeft", FDefaultMarginLeft, 0);
  WriteFloat(node, "DefaultMarginTop", FDefaultMarginTop, 0);
  WriteFloat(node, "DefaultMarginRight", FDefaultMarginRight, 0);
  WriteFloat(node, "DefaultMarginBottom", FDefaultMarginBottom, 0);
  WriteFloat(node, "DefaultGridSize", FDefaultGridSize, 0);
  WriteColor(node, "DefaultGridColor", platform::ColorToRGB(FDefaultGridColor), 0);
  WriteColor(node, "DefaultPageColor", platform::ColorToRGB(FDefaultPageColor), 0);
  if (!FDefaultBackground->IsEmpty())
    FDefaultBackground->SaveToXml(AddNode(node, "DefaultBgrImage"));
  WriteBool(node, "DefaultBgrTiled", FDefaultBackgroundTiled, false);
  WriteInteger(node, "ThumbnailWidth", FThumbnailWidth, 0);
  WriteInteger(node, "ThumbnailHeight", FThumbnailHeight, 0);
  WriteBool(node, "FontEmbedding", FFontEmbedding, false);
  // The handler gets the same settings node, after the document's own values are in it.
  // ReadSettings hands its node to OnLoadAdditionalInfo in the same way.
  if (OnSaveAdditionalInfo) OnSaveAdditionalInfo(this, node);
}

// --- loading ---

void TdtpDocument::LoadFromFile(const std::filesystem::path& fileName) {
  CheckNotBusy();
  TBusyScope busy(*this, crHourGlass);
  TResourceScope lock;
  if (!std::filesystem::exists(fileName))
    throw EDocumentError("Cannot find file \"" + fileName.string() + "\"");
  // The file is opened in a separate storage, so a failure to open it leaves the current document
  // and its archive as they were.
  auto archive = std::make_unique<TzsStorage>();
  if (FArchiveDirect)
    archive->OpenDirect(fileName);
  else
    archive->Open(fileName);
  LoadFromNewArchive(std::move(archive));
}

void TdtpDocument::LoadFromStream(platform::TStream& stream) {
  CheckNotBusy();
  TBusyScope busy(*this, crHourGlass);
  TResourceScope lock;
  auto archive = std::make_unique<TzsStorage>();
  archive->LoadFromStream(stream);
  LoadFromNewArchive(std::move(archive));
}

// An archive that cannot be read or has no index is refused before the document is emptied.
void TdtpDocument::LoadFromNewArchive(std::unique_ptr<TzsStorage> archive) {
  pugi::xml_document settings;
  // The parsed settings are not used here. This call only proves the index readable while the old
  // document still exists; LoadFromArchive parses it again.
  ReadIndexXml(*archive, settings);
  // Runs while FArchive is still the old archive, so the reset cannot act on the one about to be
  // loaded.
  NewDocument();
  FArchive = std::move(archive);
  LoadFromArchive();
}

void TdtpDocument::ReadIndexXml(TzsStorage& archive, pugi::xml_document& settings) {
  platform::TMemoryStream index;
  archive.ReadStream(kIndexStream, index);
  // An index of zero bytes counts as no index; malformed XML raises its own error in the next
  // step.
  if (index.Size() == 0) throw EDocumentError("No index found in archive");
  LoadXmlFromString(settings, StreamText(index));
}

void TdtpDocument::LoadFromArchive() {
  TResourceScope lock;
  TFlagScope loading(FIsLoading);
  pugi::xml_document settings;
  ReadIndexXml(*FArchive, settings);
  // Must come before the fonts and pages, because FFontEmbedding and FStoreThumbnails decide what
  // is read for them.
  ReadSettings(settings.document_element());
  const int count = ArchivePageCount();
  if (FFontEmbedding && FArchive->StreamExists(kFontStream)) {
    try {
      platform::TMemoryStream fonts;
      FArchive->ReadStream(kFontStream, fonts);
      FFontManager->LoadFromStream(fonts);
    } catch (const std::exception&) {
      // The document still opens; its texts fall back to the installed fonts.
    }
  }
  LoadPages(count);
  SetCurrentPageIndex(0);
  // Comes after the pages are added and the first one is selected, so nothing flagged on the way
  // makes a freshly opened document look changed.
  SetModified(false);
  DoProgress(ptLoad, count, count, 1);
  // Lowered before the scope ends so that Invalidate already runs with loading switched off.
  FIsLoading = false;
  Invalidate();
}

// The largest number among the streams named "Page" and four digits.
int TdtpDocument::ArchivePageCount() {
  // Takes the largest number rather than the number of streams, so a gap does not shift later
  // pages: Page0001.xml and Page0003.xml give 3, and index 2 still maps to Page0003.xml.
  int count = 0;
  for (int i = 0; i < FArchive->GetStreamCount(); ++i) {
    const std::string name = FArchive->GetStreamName(i);
    if (!name.starts_with("Page")) continue;
    // The prefix check guarantees at least four characters, so substr cannot throw. A short name
    // such as Page12 yields fewer than four characters and is passed over.
    const std::string digits = name.substr(4, 4);
    const bool numeric =
        digits.size() == 4 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Four digits are at most 9999, so stoi cannot overflow.
    if (numeric) count = std::max(count, std::stoi(digits));
  }
  return count;
}

void TdtpDocument::LoadPages(int count) {
  for (int n = 1; n <= count; ++n) {
    // Reports the share finished before this page: page 3 of 4 gives 0.5. With no pages the loop
    // does not run, so there is no division by zero.
    DoProgress(ptLoad, n, count, static_cast<double>(n - 1) / count);
    auto page = std::make_unique<TdtpPage>();
    // Marks the page as a placeholder: its XML is read on first use, and until then SaveToArchive
    // passes it over.
    page->SetLoaded(false);
    if (FStoreThumbnails) LoadThumbnail(*page, n - 1);
    AddPage(std::move(page));
  }
}

void TdtpDocument::LoadThumbnail(TdtpPage& page, int index) {
  const std::string name = ThumbStreamName(index);
  try {
    if (!FArchive->StreamExists(name)) return;
    platform::TMemoryStream stream;
    FArchive->ReadStream(name, stream);
    if (stream.Size() == 0) return;
    platform::TBitmap32 bitmap;
    LoadBmpFromStream(stream, bitmap);
    page.SetThumbnail(&bitmap);
  } catch (const std::exception&) {
    // A damaged thumbnail is rebuilt from the page when next needed.
  }
}

// A null node leaves every setting as it was. Otherwise a missing or unusable value gets its
// default here, so an incomplete index still opens.
void TdtpDocument::ReadSettings(pugi::xml_node node) {
  if (!node) return;
  FHandleColor = ReadColor(node, "HandleColor", 0);
  FHandleEdgeColor = ReadColor(node, "HandleEdgeColor", 0);
  SetHotzoneScrolling(ReadEnum(node, "HotzoneScrolling", hzsWhenMouseDown, hzsNoScroll));
  FQuality = ReadEnum(node, "StretchFilter", sfMitchell, sfNearest);
  // No resampler serves the spline filter.
  if (FQuality == sfSpline) FQuality = sfNearest;
  FReadOnly = ReadBool(node, "ReadOnly", false);
  FRenderDpm = ReadPositive(node, "RenderDpm", TdtpPage::kPreviewDpm, kMaxResolutionDpm);
  FScale = ReadPositive(node, "ScreenDpm", TdtpPage::kPreviewDpm, kMaxResolutionDpm);
  FStoreThumbnails = ReadBool(node, "StoreThumbnails", true);
  FShowMargins = ReadBool(node, "ShowMargins", false);
  FSnapToGrid = ReadBool(node, "SnapToGrid", false);
  FStepAngle = static_cast<float>(ReadFloat(node, "StepAngle", 0));
  // Anything but a stored 1 becomes print layout, the reverse of StoredViewStyle.
  FViewStyle = ReadEnum(node, "ViewStyle", 1, 0) == 1 ? vsNormal : vsPrintLayout;
  FDefaultPageWidth = ReadPositive(node, "DefaultPageWidth", 210, kMaxPageSize);
  FDefaultPageHeight = ReadPositive(node, "DefaultPageHeight", 297, kMaxPageSize);
  FDefaultMarginLeft = static_cast<float>(ReadFloat(node, "DefaultMarginLeft", 10));
  FDefaultMarginTop = static_cast<float>(ReadFloat(node, "DefaultMarginTop", 10));
  FDefaultMarginRight = static_cast<float>(ReadFloat(node, "DefaultMarginRight", 10));
  FDefaultMarginBottom = static_cast<float>(ReadFloat(node, "DefaultMarginBottom", 10));
  FDefaultGridSize = static_cast<float>(ReadFloat(node, "DefaultGridSize", 5));
  FDefaultGridColor = ReadColor(node, "DefaultGridColor", 0xFFFFC0);
  FDefaultPageColor = ReadColor(node, "DefaultPageColor", 0xFFFFFF);
  FFontEmbedding = ReadBool(node, "FontEmbedding", false);
  ReadDefaultBackground(node);
  FDefaultBackgroundTiled = ReadBool(node, "DefaultBgrTiled", false);
  FThumbnailWidth = ClampThumbnailSize(ReadInteger(node, "ThumbnailWidth", 80), 80);
  FThumbnailHeight = ClampThumbnailSize(ReadInteger(node, "ThumbnailHeight", 60), 60);
  // Called last, so the handler sees the document's settings already in place.
  if (OnLoadAdditionalInfo) OnLoadAdditionalInfo(this, node);
}

// The background comes in two stored forms. An image element without a SourceSize child is loaded
// by the background object itself; one with it is decoded to a bitmap first. With no element at
// all, the current background stays.
void TdtpDocument::ReadDefaultBackground(pugi::xml_node node) {
  const pugi::xml_node image = FindNode(node, "DefaultBgrImage");
  if (!image) return;
  if (!FindNode(image, "SourceSize")) {
    FDefaultBackground->LoadFromXml(image);
    return;
  }
  std::unique_ptr<platform::TBitmap32> bitmap;
  ReadBitmap32FromXml(node, "DefaultBgrImage", bitmap);
  FDefaultBackground->SetBitmap(bitmap.get());
}

// The page's own EnsureLoaded has marked it loaded already.
void TdtpDocument::LoadPage(TdtpPage* page) { ReadPage(IndexOfPage(page)); }

void TdtpDocument::LoadPage(int index) {
  TdtpPage* page = GetPages(index);
  if (!page || page->Loaded()) return;
  // Set before the read, so a request for the same page during the read returns at the check above
  // instead of reading it again.
  page->SetLoaded(true);
  ReadPage(index);
}

// Does not look at the loaded flag; both LoadPage overloads rely on it being set beforehand. An
// empty stream leaves the page as it is.
void TdtpDocument::ReadPage(int index) {
  TdtpPage* page = GetPages(index);
  if (!FArchive || !page) return;
  TResourceScope lock;
  TFlagScope loading(FIsLoading);
  UpdateCursor(crAppStart);
  try {
    platform::TMemoryStream stream;
    FArchive->ReadStream(PageStreamName(index), stream);
    if (stream.Size() > 0) {
      pugi::xml_document document;
      LoadXmlFromString(document, StreamText(stream));
      page->LoadFromXml(document.document_element());
      page->RefreshAll();
    }
  } catch (...) {
    // The cursor has no scope object to restore it, so it is put back by hand on failure as well
    // as on success. The loading flag restores itself.
    UpdateCursor(FCursor);
    throw;
  }
  UpdateCursor(FCursor);
}

// --- renumbering ---

void TdtpDocument::RenamePageStreams(int from, int delta, int count) {
  TResourceScope lock;
  for (int k = 0; k < count; ++k) {
    // Streams move in the order that frees each target name first. Moving 2, 3 and 4 up by one
    // renames 4, then 3, then 2; moving them down starts at 2. The other order would rename onto a
    // stream that has not moved yet.
    const int index = delta > 0 ? from + count - 1 - k : from + k;
    FArchive->RenameStream(PageStreamName(index), PageStreamName(index + delta));
    FArchive->RenameStream(ThumbStreamName(index), ThumbStreamName(index + delta));
  }
}

// Call this while the page is still in the list, as the number of streams to move comes from the
// page count. Deleting index 1 of 4 moves 2 and 3 down to 1 and 2; deleting the last page moves
// none.
void TdtpDocument::DeletePageStreams(int index) {
  TResourceScope lock;
  FArchive->DeleteStream(PageStreamName(index));
  FArchive->DeleteStream(ThumbStreamName(index));
  RenamePageStreams(index + 1, -1, GetPageCount() - index - 1);
}

}  // namespace engine
