#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "album/shapes/shared.h"
#include "album/shapes/state_templates.h"
#include "engine/text/dtp_polygon_memo.h"
#include "platform/color32.h"

namespace album {

class TDocument;
class TOldStyleText;

// A text box of several lines on a page. The new style draws its lines as glyph outlines; the
// old style (where a box made by code starts) renders them with the platform's text output at
// the page's resolution and stretches that over the box. Line breaks are kept as CR LF, the
// form stored files hold, whatever an editor hands in.
class TMemoShape : public engine::TdtpPolygonMemo, public IShared {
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
  bool VarDocwidth() const { return FVarDocwidth; }
  void SetVarDocwidth(bool value) { FVarDocwidth = value; }
  // The automatic filling writes its title into boxes that have this set.
  bool UseInAutoMatic() const { return FUseInAutoMatic; }
  void SetUseInAutoMatic(bool value) { FUseInAutoMatic = value; }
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

  // IShared
  bool GetShadowEnabled() const override { return FShadowEnabled; }
  void SetShadowEnabled(bool value) override { FShadowEnabled = value; }
  bool GetStretchShape() const override { return true; }
  void SetStretchShape(bool) override {}
  bool GetAlwaysPrint() const override { return FAlwaysPrint; }
  void SetAlwaysPrint(bool value) override { FAlwaysPrint = value; }
  std::string GetFileName() const override { return {}; }
  void SetFileName(const std::string&) override {}
  bool GetEmpty() const override { return false; }
  void SetEmpty(bool) override {}
  void ClearContent() override {}
  void ReleaseFile() override {}
  bool GetFixedContent() const override { return FFixedContent; }
  void SetFixedContent(bool value) override;
  bool GetFixedParams() const override { return FFixedParams; }
  void SetFixedParams(bool value) override;
  std::unique_ptr<TStateTemplates> GetStateTemplates(bool) override { return nullptr; }
  bool CanSwapContent(engine::TdtpShape* other) override;
  void SwapContent(engine::TdtpShape*) override {}
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override { return nullptr; }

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
  // The old-style rendering of the text in that font over the shape's pixels.
  void DrawOldStyle(platform::TBitmap32& target, const std::string& fontName,
                    engine::TFontStyles style);
  // The shape's pixels in the render bitmap.
  platform::TRect DeviceRect() const;

 private:
  void RenderOldStyleText(platform::TBitmap32& target);
  void ShapeChanged();

  std::string FSrcContent = kPlaceholderText;
  bool FShadowEnabled = false;
  bool FFixedContent = false;
  bool FFixedParams = false;
  bool FAlwaysPrint = false;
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
