/*
 * Loads a clipart picture from its file or the project store and stretches it over the shape's
 * device rectangle. Setting a file name loads at once, except without an album document or during
 * a bulk update; then the first paint that finds the picture empty loads it. Loading and drawing
 * report failures as exceptions carrying the file name, and PaintDIB turns them into a callback
 * and an emptied shape. A shape read from XML first tries to get its picture back from the undo
 * copy.
 */
#include "album/shapes/clipart_shape.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/document/undo_copy.h"
#include "album/document/work_folder_path.h"
#include "album/effects/effects_manager.h"
#include "album/effects/void_ima.h"
#include "album/shapes/natural_size.h"
#include "engine/resources/resource_access.h"
#include "engine/storage/xml_values.h"
#include "platform/kernels.h"
#include "platform/memory_stream.h"
#include "platform/resamplers.h"
#include "platform/safe_file.h"
#include "platform/stretch_transfer.h"

namespace album {
namespace fs = std::filesystem;
namespace {

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EAlbumError("Cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TClipartShape::TClipartShape() {
  ResizeTo(1, 1);
  SetPreserveAspect(true);
  // Calls the base directly: this class's own SetStretchShape would measure a picture that is not
  // loaded yet.
  TBitmapShape::SetStretchShape(true);
  TBitmapShape::SetFixedContent(true);
  TEffectsManager::RemoveEffect<TVoidIma>(this);
}

TDocument* TClipartShape::Album() const { return dynamic_cast<TDocument*>(Document()); }

void TClipartShape::SetFileName(const std::string& name) {
  RebaseFileName(name);
  TDocument* document = Album();
  if (!document) return;
  if (!document->BulkUpdate()) {
    // Taken before the load, so that the box the user sees can be set again afterwards. If either
    // side is 0, the box is sized from the picture instead.
    const float width = DocWidth(), height = DocHeight();
    LoadPicture();
    if (width != 0 && height != 0) {
      SetDocSize(width, height);
    } else {
      const platform::TPoint picture = PictureSize();
      const platform::TFloatPoint natural = NaturalPictureSize(picture.X, picture.Y);
      SetDocSize(natural.X, natural.Y);
    }
    Refresh();
  }
  if (TPage* page = document->GetCurrentPage()) page->SetModified(true);
}

void TClipartShape::LoadPicture() {
  const std::string name = GetFileName();
  TDocument* document = Album();
  // A placeholder on disk has no picture to read, so the bytes come from the store. The extension
  // of the name is passed along with the stream, which has no file name of its own.
  if (!name.empty() && document && document->IsStorePlaceholder(name)) {
    const std::vector<uint8_t> bytes = document->ReadFromStore(name);
    if (bytes.empty()) throw EAlbumError("ClipArt.TrueLoad.fromclc:fs.size=0:" + name);
    platform::TMemoryStream stream(bytes);
    Picture().LoadFromStream(&stream, FileExtOf(name), 0);
  } else {
    try {
      Picture().LoadFromFile(name);
    } catch (const std::exception& error) {
      throw EAlbumError(std::string(error.what()) + ":" + name);
    }
  }
  // Reached only when no load threw, so a failed first load leaves the flag false.
  FPictureLoaded = true;
}

platform::TPoint TClipartShape::PictureSize() {
  engine::TResourceAccess access(Picture());
  const platform::TBitmap32* picture = Picture().GetBitmap();
  return picture ? platform::TPoint{picture->Width(), picture->Height()} : platform::TPoint{};
}

void TClipartShape::SetStretchShape(bool value) {
  // Setting the current value again must not touch the box.
  if (value == GetStretchShape()) return;
  const platform::TPoint picture = PictureSize();
  const float pw = static_cast<float>(picture.X), ph = static_cast<float>(picture.Y);
  const float width = DocWidth(), height = DocHeight();
  // Without a picture, or with a side of 0, there are no proportions to restore.
  if (value && pw > 0 && ph > 0 && width > 0 && height > 0) {
    if (height < width) SetDocWidth(pw / std::max(height / ph, ph / height));
    if (height > width) SetDocHeight(ph / std::max(width / pw, pw / width));
  }
  TBitmapShape::SetStretchShape(value);
}

void TClipartShape::PaintDIB(platform::TBitmap32& target, const engine::TdtpPaintInfo& /*info*/) {
  if (GetFileName().empty()) return;
  try {
    // The deferred load for names set without loading. Once the picture is there, later paints go
    // straight to drawing.
    if (Picture().IsEmpty()) {
      LoadPicture();
      StoreAspectRatio();
    }
    DrawPicture(target);
  } catch (const std::exception& error) {
    // The handler runs before the name is cleared, so it can still read which file failed. The
    // cleared name then makes the next paint return at once instead of failing again.
    if (OnPictureError) OnPictureError(this, error.what());
    Picture().Clear();
    RebaseFileName({});
    SetEmpty(true);
  }
}

void TClipartShape::DrawPicture(platform::TBitmap32& target) {
  // Right and bottom are sums: a device left of 10 and a width of 200 give a right edge of 210.
  const platform::TRect rect{GetDeviceLeft(), GetDeviceTop(), GetDeviceLeft() + GetDeviceWidth(),
                             GetDeviceTop() + GetDeviceHeight()};
  try {
    engine::TResourceAccess access(Picture());
    const platform::TBitmap32* picture = Picture().GetBitmap();
    // A missing or empty bitmap draws nothing and is not an error, so the shape keeps its file
    // name.
    if (!picture || picture->Empty()) return;
    const platform::TKernelResampler lanczos(std::make_unique<platform::TLanczosKernel>(),
                                             platform::kmTableLinear);
    target.SetCombineMode(platform::cmMerge);
    platform::StretchTransfer(target, rect, target.ClipRect(), *picture, picture->BoundsRect(),
                              lanczos, platform::dmBlend);
  } catch (const std::exception& error) {
    throw EAlbumError("clipart.paintdib.bm.drawto:" + GetFileName() + " (" +
                      std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()) + ")" +
                      error.what());
  }
}

std::optional<fs::path> TClipartShape::WorkFolderTarget(const std::string& fileName) const {
  const TDocument* document = Album();
  return document ? PathInWorkFolder(document->WorkFolder(), fileName) : std::nullopt;
}

// A path named in shape XML may point anywhere: only a file of the album's own working folder
// is ever written over.
fs::path TClipartShape::RecoverFromUndoCopy(const std::string& fileName) const {
  if (fileName.empty()) return {};
  const TDocument* document = AlbumDocument();
  const fs::path copy = UndoCopyPath(fileName, document ? document->WorkFolder() : fs::path());
  std::error_code error;
  // The error_code overload makes an unreadable path count as no copy instead of throwing.
  if (!fs::is_regular_file(copy, error)) return {};
  const std::optional<fs::path> target = WorkFolderTarget(fileName);
  // For a name outside the working folder nothing is written, and the caller loads the copy
  // directly.
  if (!target) return copy;
  try {
    // The copy is read completely before the save starts, so a failed read never reaches the
    // target.
    platform::SafeSaveFile(*target, ReadWholeFile(copy));
  } catch (const std::exception&) {
    // The working file stays as it was; the picture comes from the copy.
    return copy;
  }
  // Empty also after a successful restore: the named file itself is usable again, so the caller
  // has nothing more to load.
  return {};
}

void TClipartShape::LoadFromXml(pugi::xml_node node) {
  const std::string fileName = engine::ReadString(node, "filename", {});
  // Runs before the base reads the node, so that a restored working file is already in place by
  // then.
  const fs::path copy = RecoverFromUndoCopy(fileName);
  TBitmapShape::LoadFromXml(node);
  RebaseFileName(fileName);
  if (copy.empty()) return;
  // The picture comes from the undo copy while the shape keeps the file name from the XML.
  Picture().LoadFromFile(copy);
  FPictureLoaded = true;
}

}  // namespace album
