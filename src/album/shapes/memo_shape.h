#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "album/shapes/text_shared_base.h"
#include "engine/text/dtp_polygon_memo.h"
#include "platform/color32.h"

namespace album {

class TDocument;
class TOldStyleText;

// A text box of several lines on a page. The new style draws its lines as glyph outlines; the
// old style (where a box made by code starts) renders them with the platform's text output at
// the page's resolution and stretches that over the box. Line breaks are kept as CR LF, the
// form stored files hold, whatever an editor hands in.
class TMemoShape : public engine::TdtpPolygonMemo, public TTextSharedBase {
 public:
  static constexpr const char* kClassName = "TMemoShape";
  static constexpr const char* kDefaultText = "Texto Multilínea";
  // The placeholder a box holds until the customer writes into it.
  static constexpr const char* kPlaceholderText = "Introduzca aquí su texto";

  TMemoShape();
  ~TMemoShape() override;
  const char* ClassName() const override { return kClassName; }

  // Still the text a new box starts with, or empty: nothing of the user's to keep.
  bool HasDefaultText() const { return Text().empty() || Text() == kDefaultText; }

  // Class-wide: on until the editor starts; the fold alert only warns while it is off.
  static bool DesignMode();
  static void SetDesignMode(bool value);

  const std::string& SrcContent() const { return FSrcContent; }
  void SetDefaultText(const std::string& text) { FSrcContent = text; }
  // Background opacity 0..255 (clamped where used); 0 draws no background.
  int FonsTransparent() const { return FFonsTransparent; }
  void SetFonsTransparent(int value);
  // A platform colour value; system colours resolve through the fixed table.
  uint32_t ColorFons() const { return FColorFons; }
  void SetColorFons(uint32_t value);
  // The automatic filling writes its title into boxes that have this set.
  bool UseInAutoMatic() const { return FUseInAutoMatic; }
  void SetUseInAutoMatic(bool value) { FUseInAutoMatic = value; }
  // The box widens with a wrap-around cover.
  bool VarDocwidth() const { return FVarDocwidth; }
  void SetVarDocwidth(bool value) { FVarDocwidth = value; }
  // While set, no undo commands are recorded (a paste assigns the box with it).
  bool BypassUndos() const { return FBypassUndos; }
  void SetBypassUndos(bool value) { FBypassUndos = value; }
  bool OldStyle() const { return FOldStyle; }
  void SetOldStyle(bool value);
  uint8_t LastPaintMode() const { return FLastPaintMode; }
  float LastPaintScale() const { return FLastPaintScale; }

  // True when a text of the customer's would be cut by the box's height.
  bool TextOverflows();

  // Copies the source box through its XML, then its document, style and shared properties.
  void Assign(engine::TdtpShape& source);

  void SetText(const std::string& value) override;
  // Picking a font leaves the old style, except while the document loads.
  void SetFontName(const std::string& value) override;
  void SetDocAngle(float angle) override;
  void StoreUndo(uint8_t kind, const std::string& name, const std::string& value) override;
  void StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect, const std::string& name,
                       const std::string& value, int index) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void PaintForeground(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // The placement guard's text-box rules; a page number is placed as asked.
  void SetDocBounds(float left, float top, float width, float height) override;
  void SetDocBoundsAngle(float left, float top, float width, float height, float angle) override;

  // IShared: as the other text kinds, swapping only with text boxes.
  bool CanSwapContent(engine::TdtpShape* other) override;

  TNotifyEvent OnGeometryChanged;

 protected:
  TDocument* AlbumDocument() const;
  // The document is there and not loading: setters refresh and mark the page.
  bool LiveDocument() const;
  // Remembers the paint's mode and scale for the foreground.
  void NotePaint(const engine::TdtpPaintInfo& info);
  // The background as a 32-bit colour with the opacity as alpha.
  platform::TColor32 BackgroundColor32() const;
  // The parent page's resolution in dots per inch.
  int PageDpi() const;
  // The old-style renderer of this box, its font taken from fontName and style.
  TOldStyleText OldStyleRenderer(const std::string& fontName, engine::TFontStyles style);
  // The text is one of the customer's, not the untouched placeholder.
  bool HasOwnText() const { return Text() != FSrcContent; }
  void FillBackground(platform::TBitmap32& bitmap) const;
  void StopTextEditing() override { SetAllowEdit(false); }
  // The old-style rendering of the text in that font over the shape's pixels.
  void DrawOldStyle(platform::TBitmap32& target, const std::string& fontName,
                    engine::TFontStyles style);
  // The shape's pixels in the render bitmap.
  platform::TRect DeviceRect() const;

 private:
  bool RecordsUndo() const;
  void RenderOldStyleText(platform::TBitmap32& target);

  std::string FSrcContent = kPlaceholderText;
  uint32_t FColorFons = 0xFFFFFF;
  int FFonsTransparent = 0;
  bool FVarDocwidth = false;
  bool FUseInAutoMatic = false;
  uint8_t FLastPaintMode = 0;
  float FLastPaintScale = 0;
  bool FBypassUndos = false;
  bool FOldStyle = true;
};

}  // namespace album
