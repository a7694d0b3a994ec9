/*
 * Keeps a vector shape's file name, colours, bounds and lock in step with the metafile base class
 * that stores and draws them. A new file name runs through the template folder or the project
 * store into the metafile resource, and then settles the shape's size. Bounds pass through the
 * placement guard before they reach the base class. Undo records pass one switch, FBypassUndo,
 * which the replay of a lock entry also uses so that restoring the lock does not journal itself.
 */
#include "album/shapes/forma_shape.h"

#include <filesystem>
#include <pugixml.hpp>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/effects/effect.h"
#include "album/effects/mask_picture_files.h"
#include "album/shapes/fixed_params_journal.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/natural_size.h"
#include "album/shapes/placement_guard.h"
#include "engine/storage/xml_values.h"
#include "packages/template_package.h"
#include "platform/memory_stream.h"

namespace album {
namespace fs = std::filesystem;

TFormaShape::TFormaShape() {
  ResizeTo(1, 1);
  SetAllowRotate(true);
  SetAllowResize(true);
  SetAllowMove(true);
  SetAllowSelect(true);
  SetBrushColor(kDefaultBrushColor);
  SetOverrideBrush(true);
  SetPenColor(platform::clBlack);
  SetOverridePen(true);
}

TDocument* TFormaShape::AlbumDocument() const { return dynamic_cast<TDocument*>(Document()); }

// The code is stored even when no metafile is loaded, but only a shape with one marks its parent
// modified and repaints.
void TFormaShape::SetRotate(uint8_t code) {
  FRotateCode = code;
  if (MetafileResource().IsEmpty()) return;
  if (engine::TdtpShape* page = Parent()) page->SetModified(true);
  Refresh();
}

// The brush is copied, changed and set back whole, so its other settings survive; the pen setters
// work the same way.
void TFormaShape::SetBrushColor(platform::TColor color) {
  engine::TBrush brush = Brush();
  brush.Color = platform::ColorToColor32(color);
  SetBrush(brush);
}

void TFormaShape::SetPenColor(platform::TColor color) {
  engine::TPen pen = Pen();
  pen.Color = platform::ColorToColor32(color);
  SetPen(pen);
}

void TFormaShape::SetPenWidth(int width) {
  engine::TPen pen = Pen();
  pen.Width = width;
  SetPen(pen);
}

void TFormaShape::SetFileName(const std::string& name) {
  if (name.empty()) {
    FFileName.clear();
    MetafileResource().Clear();
    Refresh();
    return;
  }
  // Only the bare name is kept, since the template folder is put in front of it for each load.
  FFileName = FileNamePart(name);
  const float width = DocWidth(), height = DocHeight();
  LoadMetafile(PictureInFolder(packages::TNVT::GetMetafilesDir(), FFileName).string());
  const platform::TPoint picture = PicturePixelSize();
  FPictureWidth = picture.X;
  FPictureHeight = picture.Y;
  // A shape with both dimensions keeps the size read before the load. If either is 0, as in 40 x
  // 0, both come from the picture's natural size.
  if (width != 0 && height != 0) {
    SetDocSize(width, height);
  } else {
    const platform::TFloatPoint natural = NaturalPictureSize(FPictureWidth, FPictureHeight);
    SetDocSize(natural.X, natural.Y);
  }
  Refresh();
}

void TFormaShape::LoadMetafile(const std::string& path) {
  TDocument* document = AlbumDocument();
  std::error_code error;
  const bool present = fs::is_regular_file(path, error) && fs::file_size(path, error) > 0;
  // An empty file counts as absent and is sought in the project store. Without a document or a
  // store the path is tried anyway, so a missing file ends as LoadFromFile handles it.
  if (present || !document || !document->HasPhotoStore()) {
    MetafileResource().LoadFromFile(path);
    return;
  }
  platform::TMemoryStream stream(document->ReadFromStore(path));
  MetafileResource().LoadFromStream(&stream, FileExtOf(path), 0);
}

void TFormaShape::MoveToFolder(const std::string& folder) {
  // The effects go first: if that call throws, FFileName still has its old value. Taking the name
  // part again keeps folders from piling up over repeated moves.
  TISharedUtility::MoveEffectsToFolder(*this, folder);
  FFileName = folder + "\\" + FileNamePart(FFileName);
}

void TFormaShape::SetDocAngle(float angle) {
  TdtpExposedMetafile::SetDocAngle(angle);
  if (OnGeometryChanged) OnGeometryChanged(this);
}

void TFormaShape::SetDocBounds(float left, float top, float width, float height) {
  const TPlacementGuard guard(*this, TPlacementGuard::kVectorShapeBounds);
  // The guard may choose another position, but the size is captured as given. The qualified call
  // reaches the base class directly; an unqualified one would enter this override again.
  const TPlacementGuard::TPlace place = [&](float x, float y) {
    TdtpExposedMetafile::SetDocBounds(x, y, width, height);
  };
  const TPlacementOutcome outcome =
      guard.Place({left, top, width, height, DocAngle()}, place, place);
  // Listeners hear only of outcomes that settle the shape.
  if (TPlacementGuard::Settles(outcome) && OnGeometryChanged) OnGeometryChanged(this);
}

void TFormaShape::StoreUndo(uint8_t kind, const std::string& name, const std::string& value) {
  if (!FBypassUndo) TdtpExposedMetafile::StoreUndo(kind, name, value);
}

void TFormaShape::StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect, const std::string& name,
                                  const std::string& value, int index) {
  if (!FBypassUndo) TdtpExposedMetafile::StoreEffectUndo(kind, effect, name, value, index);
}

void TFormaShape::SetPropertyByName(const std::string& name, const std::string& value) {
  TdtpExposedMetafile::SetPropertyByName(name, value);
  // The switch goes by reference, so Replay can turn it on around its own change and StoreUndo
  // then drops what that change would record.
  if (TFixedParamsJournal::IsEntry(name))
    TFixedParamsJournal::Replay(*this, *this, FBypassUndo, value);
}

void TFormaShape::SetFixedParams(bool value) {
  // Must precede the assignment, because Record reads the current lock as the value to restore.
  TFixedParamsJournal::Record(*this, *this);
  FFixedParams = value;
  TISharedUtility::ApplyFixedParams(*this, value);
}

std::unique_ptr<engine::TdtpShape> TFormaShape::CreateEmptyTwin() {
  auto twin = std::make_unique<TFormaShape>();
  TISharedUtility::CopyShadow(*this, *twin);
  return twin;
}

void TFormaShape::SaveToXml(pugi::xml_node node) {
  TdtpExposedMetafile::SaveToXml(node);
  engine::WriteString(node, "filename", FFileName, {});
  engine::WriteInteger(node, "brushcolor", static_cast<int32_t>(BrushColor()), 0);
  engine::WriteInteger(node, "pencolor", static_cast<int32_t>(PenColor()), 0);
  engine::WriteInteger(node, "penwidth", PenWidth(), 0);
}

void TFormaShape::LoadFromXml(pugi::xml_node node) {
  TdtpExposedMetafile::LoadFromXml(node);
  // Sets the name alone, without the load and resizing of SetFileName. The colours and pen width
  // below fall back to their present values when the node lacks them.
  FFileName = engine::ReadString(node, "filename", {});
  SetBrushColor(static_cast<platform::TColor>(
      engine::ReadInteger(node, "brushcolor", static_cast<int32_t>(BrushColor()))));
  SetPenColor(static_cast<platform::TColor>(
      engine::ReadInteger(node, "pencolor", static_cast<int32_t>(PenColor()))));
  SetPenWidth(engine::ReadInteger(node, "penwidth", PenWidth()));
}

}  // namespace album
