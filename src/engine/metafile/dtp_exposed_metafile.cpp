/*
 * Shows a metafile held in a resource as a shape on a page. Painting gets the player from the
 * resource, plays it at the shape's device size into a drawing and keeps that until the size, the
 * colours or the resource change. Where possible the drawing is also rendered once into a bitmap
 * layer, so that later paints only blend pixels. The resource's callbacks drop this cache, and the
 * style setters ask for a repaint. Pen, brush and their override flags are saved with the shape.
 */
#include "engine/metafile/dtp_exposed_metafile.h"

#include <cmath>

#include "engine/fonts/dtp_font_manager.h"
#include "engine/metafile/metafile_error.h"
#include "engine/raster/xml_bitmaps.h"
#include "engine/resources/resource_access.h"
#include "engine/shapes/shape_document.h"
#include "engine/storage/xml_values.h"
#include "platform/stretch_transfer.h"

namespace engine {

namespace {

// Wraps the player as a resource object, so the resource can own it and PlayerOf can find it
// again.
class TMetafileObject : public TResourceObject {
 public:
  explicit TMetafileObject(std::string bytes) : Player(std::move(bytes)) {}
  TMetafilePlayer Player;
};

// Decodes the resource's bytes; a bad metafile raises EMetafileError.
void LoadMetafileObject(TdtpResource& resource, std::unique_ptr<TResourceObject>& object) {
  TMapStream& stream = resource.DataStream();
  const int64_t size = stream.Size();
  std::string bytes(static_cast<size_t>(size), '\0');
  // The stream may have been read before, so reading starts from its beginning.
  stream.SetPosition(0);
  if (stream.Read(bytes.data(), bytes.size()) != bytes.size())
    throw EResourceError("Metafile data could not be read");
  object = std::make_unique<TMetafileObject>(std::move(bytes));
}

const TMetafilePlayer* PlayerOf(TResourceObject* object) {
  // The cast gives null for a missing object as well as for one of another type, so callers test
  // one pointer. The player belongs to the resource's object, and the callers here hold a
  // TResourceAccess while they use it.
  auto* metafile = dynamic_cast<TMetafileObject*>(object);
  return metafile ? &metafile->Player : nullptr;
}

void WritePen(pugi::xml_node node, const TPen& pen) {
  // These defaults must stay the same as those in ReadPen, or a pen could change between saving
  // and loading.
  WriteColor(node, "Color", pen.Color, platform::clBlack32);
  WriteInteger(node, "Width", pen.Width, 1);
  WriteInteger(node, "Style", pen.Style, psSolid);
}

TPen ReadPen(pugi::xml_node node) {
  TPen pen;
  pen.Color = ReadColor(node, "Color", platform::clBlack32);
  pen.Width = ReadInteger(node, "Width", 1);
  // An unknown style number falls back to solid.
  pen.Style = ReadInteger(node, "Style", psSolid) == psDot ? psDot : psSolid;
  return pen;
}

void WriteBrush(pugi::xml_node node, const TBrush& brush) {
  WriteColor(node, "Color", brush.Color, platform::clWhite32);
  WriteInteger(node, "Style", brush.Style, bsSolid);
}

TBrush ReadBrush(pugi::xml_node node) {
  TBrush brush;
  brush.Color = ReadColor(node, "Color", platform::clWhite32);
  brush.Style = ReadInteger(node, "Style", bsSolid) == bsClear ? bsClear : bsSolid;
  return brush;
}

}  // namespace

TdtpExposedMetafile::TdtpExposedMetafile() : FMetafileResource(std::make_unique<TdtpResource>()) {
  FMetafileResource->SetOwner(&FOwner);
  FMetafileResource->OnLoadObject = LoadMetafileObject;
  // Both callbacks drop the cache, since its key does not cover the metafile's contents. This one
  // also sizes a shape that has no size yet, while OnChanged repaints.
  FMetafileResource->OnChange = [this](TdtpResource&) {
    DropCache();
    FitToMetafile();
  };
  FMetafileResource->OnChanged = [this](TdtpResource&) {
    DropCache();
    Refresh();
  };
}

TdtpExposedMetafile::~TdtpExposedMetafile() {
  // The callbacks capture this, so they are cleared before the members are destroyed.
  FMetafileResource->OnChange = nullptr;
  FMetafileResource->OnChanged = nullptr;
}

void TdtpExposedMetafile::SetOverrideBrush(bool value) {
  // Setting the same value again neither repaints nor reports a change, unlike SetPen and
  // SetBrush, which do both every time.
  if (value == FOverrideBrush) return;
  FOverrideBrush = value;
  RefreshAll();
  Changed();
}

void TdtpExposedMetafile::SetOverridePen(bool value) {
  if (value == FOverridePen) return;
  FOverridePen = value;
  RefreshAll();
  Changed();
}

void TdtpExposedMetafile::SetBrush(const TBrush& brush) {
  FBrush = brush;
  StyleChanged();
}

void TdtpExposedMetafile::SetPen(const TPen& pen) {
  FPen = pen;
  StyleChanged();
}

void TdtpExposedMetafile::SetBrushBitmap(std::unique_ptr<platform::TBitmap32> bitmap) {
  FBrushBitmap = std::move(bitmap);
  StyleChanged();
}

void TdtpExposedMetafile::StyleChanged() {
  RefreshAll();
  Changed();
}

void TdtpExposedMetafile::DropCache() {
  FCacheKey.reset();
  FLayer.reset();
}

// A metafile that does not decode leaves the size alone; painting reports it. The size comes
// from the frame in millimetres, taken in whole pixels at 150 dpi: the reference device's own
// resolution (a 1200 dpi printer, a 96 dpi screen) must not scale the picture.
platform::TPoint TdtpExposedMetafile::PicturePixelSize() {
  try {
    TResourceAccess access(*FMetafileResource);
    const TMetafilePlayer* player = PlayerOf(FMetafileResource->GetObject());
    // Without a player the size is zero by zero, the same answer as for a metafile that does not
    // decode.
    return player ? platform::TPoint{player->Width(), player->Height()} : platform::TPoint{};
  } catch (const EMetafileError&) {
    return {};
  }
}

void TdtpExposedMetafile::FitToMetafile() {
  // A shape with either dimension set keeps its size when its picture is replaced.
  if (DocWidth() != 0 || DocHeight() != 0) return;
  double width = 0, height = 0;
  try {
    TResourceAccess access(*FMetafileResource);
    const TMetafilePlayer* player = PlayerOf(FMetafileResource->GetObject());
    if (!player) return;
    // A frame 100 mm wide is 590.55 pixels at 150 dpi, rounds to 591 and gives a shape about
    // 100.08 mm wide.
    width = std::nearbyint(player->FrameWidthMm() * kDotsPerMillimetre);
    height = std::nearbyint(player->FrameHeightMm() * kDotsPerMillimetre);
  } catch (const EMetafileError&) {
    return;
  }
  SetDocWidth(static_cast<float>(width / kDotsPerMillimetre));
  SetDocHeight(static_cast<float>(height / kDotsPerMillimetre));
  // The ratio is stored only once both dimensions are set.
  StoreAspectRatio();
}

void TdtpExposedMetafile::GetResourceNames(std::vector<std::string>& names) const {
  TdtpEffectShape::GetResourceNames(names);
  FMetafileResource->GetArchiveNames(names);
}

void TdtpExposedMetafile::SetDocument(IShapeDocument* document) {
  TdtpEffectShape::SetDocument(document);
  // The resource was given FOwner as its owner, so FOwner has to follow the shape into its new
  // document.
  FOwner.SetDocument(document);
}

const TMetafileDrawing& TdtpExposedMetafile::DrawingFor(const TMetafilePlayer& player,
                                                        const TCacheKey& key) {
  // The key holds the device size and both colours, so a repaint at the same zoom reuses the
  // drawing and a new zoom plays the metafile again.
  if (FCacheKey != key) {
    // A failed play leaves no cache behind.
    FCacheKey.reset();
    // Text takes its faces from the document's fonts.
    TdtpFontManager* fonts = Document() ? Document()->FontManager() : nullptr;
    FCache = player.Play(static_cast<float>(key.Width), static_cast<float>(key.Height),
                         {key.Pen, key.Brush}, fonts ? &fonts->Engine() : nullptr);
    RenderLayer();
    // The key is set last: if playing or rendering throws, it stays empty and the next paint tries
    // again.
    FCacheKey = key;
  }
  return FCache;
}

// Composing the ops into a transparent layer and the layer over the target gives what drawing
// them onto the target does, up to rounding, unless an op works on the target's pixels.
void TdtpExposedMetafile::RenderLayer() {
  // The old layer goes first, because the early return below must not leave one that belongs to an
  // earlier drawing.
  FLayer.reset();
  const platform::TRect& bounds = FCache.Bounds();
  if (bounds.IsEmpty() || FCache.NeedsDestination() ||
      static_cast<size_t>(bounds.Width()) * static_cast<size_t>(bounds.Height()) > kMaxLayerPixels)
    return;
  auto layer = std::make_unique<platform::TBitmap32>(bounds.Width(), bounds.Height());
  layer->Clear(0);
  // Merging builds up alpha on the cleared layer, which the later blend needs to let the target
  // show through the gaps.
  layer->SetCombineMode(platform::cmMerge);
  // The shift puts the top left corner of the bounds at pixel 0, 0. With Left at -3 the drawing
  // moves right by 3, and PaintMetafile adds the -3 back when it places the layer.
  FCache.Draw(*layer, static_cast<float>(-bounds.Left), static_cast<float>(-bounds.Top));
  FLayer = std::move(layer);
}

// A picture that cannot be drawn leaves its box empty: it never fails the page it is on.
void TdtpExposedMetafile::PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& /*info*/) {
  try {
    // Only these two kinds of error are absorbed; other exceptions still reach the caller.
    PaintMetafile(bitmap);
  } catch (const EMetafileError&) {
  } catch (const EResourceError&) {
  }
}

void TdtpExposedMetafile::PaintMetafile(platform::TBitmap32& bitmap) {
  TResourceAccess access(*FMetafileResource);
  const TMetafilePlayer* player = PlayerOf(FMetafileResource->GetObject());
  if (!player) return;
  // Alpha is forced to opaque, so colours that differ only in alpha share one cached drawing.
  const TCacheKey key{GetDeviceWidth(), GetDeviceHeight(), platform::SetAlpha(FPen.Color, 255),
                      platform::SetAlpha(FBrush.Color, 255)};
  if (key.Width <= 0 || key.Height <= 0) return;
  const TMetafileDrawing& drawing = DrawingFor(*player, key);
  // FLayer may be tested only after DrawingFor, which can replace or remove it.
  if (!FLayer) {
    drawing.Draw(bitmap, static_cast<float>(GetDeviceLeft()), static_cast<float>(GetDeviceTop()));
    return;
  }
  // The layer blends as the target combines.
  FLayer->SetCombineMode(bitmap.CombineMode());
  platform::BlockTransfer(bitmap, GetDeviceLeft() + drawing.Bounds().Left,
                          GetDeviceTop() + drawing.Bounds().Top, bitmap.ClipRect(), *FLayer,
                          FLayer->BoundsRect(), platform::dmBlend);
}

void TdtpExposedMetafile::SaveToXml(pugi::xml_node node) {
  TdtpEffectShape::SaveToXml(node);
  FMetafileResource->SaveToXml(AddNode(node, "Image"));
  WriteBool(node, "OverridePen", FOverridePen, false);
  // A pen set while its override is off is not saved; the same goes for the brush and its bitmap.
  if (FOverridePen) WritePen(AddNode(node, "Pen"), FPen);
  WriteBool(node, "OverrideBrush", FOverrideBrush, false);
  if (FOverrideBrush) {
    WriteBrush(AddNode(node, "Brush"), FBrush);
    WriteBitmapToXml(node, "BrushBitmap", FBrushBitmap.get());
  }
}

void TdtpExposedMetafile::LoadFromXml(pugi::xml_node node) {
  TdtpEffectShape::LoadFromXml(node);
  if (pugi::xml_node image = FindNode(node, "Image")) FMetafileResource->LoadFromXml(image);
  SetOverridePen(ReadBool(node, "OverridePen", false));
  // The flag is read first because it decides whether the pen is read at all. When it is off, FPen
  // keeps the value it had.
  if (FOverridePen) FPen = ReadPen(FindNode(node, "Pen"));
  SetOverrideBrush(ReadBool(node, "OverrideBrush", false));
  if (FOverrideBrush) {
    FBrush = ReadBrush(FindNode(node, "Brush"));
    ReadBitmapFromXml(node, "BrushBitmap", FBrushBitmap);
  }
}

}  // namespace engine
