// TMemoShape: properties, shared interface, journal and storage; the painting is in
// memo_shape_paint.cpp.
#include "album/shapes/memo_shape.h"

#include <pugixml.hpp>

#include "album/document/document.h"
#include "album/effects/effects_manager.h"
#include "album/effects/state_icon.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/line_breaks.h"
#include "album/shapes/old_style_text.h"
#include "album/shapes/placement_guard.h"
#include "engine/storage/xml_values.h"

namespace album {
namespace {

bool gDesignMode = true;

}  // namespace

TMemoShape::TMemoShape() : TTextSharedBase(static_cast<engine::TdtpShape&>(*this)) {
  SetAutoSize(false);
  SetWordWrap(true);
  SetAllowRotate(false);
  SetAllowEdit(false);
  OnChange = [this](engine::TdtpShape*) { RefreshPropertyEditor(); };
  TEffectsManager::AddEffectToShape(*this, std::make_unique<TStateIcon>());
}

TMemoShape::~TMemoShape() = default;

bool TMemoShape::DesignMode() { return gDesignMode; }
void TMemoShape::SetDesignMode(bool value) { gDesignMode = value; }

TDocument* TMemoShape::AlbumDocument() const { return dynamic_cast<TDocument*>(Document()); }

bool TMemoShape::LiveDocument() const {
  TDocument* document = AlbumDocument();
  return document && !document->BulkUpdate();
}

void TMemoShape::SetFonsTransparent(int value) {
  FFonsTransparent = value;
  if (!LiveDocument()) return;
  Refresh();
  SetModified(true);
}

void TMemoShape::SetColorFons(uint32_t value) {
  FColorFons = value;
  if (!LiveDocument()) return;
  Refresh();
  SetModified(true);
}

void TMemoShape::SetOldStyle(bool value) {
  FOldStyle = value;
  if (LiveDocument()) RefreshAll();
}

void TMemoShape::SetText(const std::string& value) { TdtpPolygonMemo::SetText(WithCrLf(value)); }

void TMemoShape::SetFontName(const std::string& value) {
  if (LiveDocument()) FOldStyle = false;
  TdtpPolygonMemo::SetFontName(value);
}

void TMemoShape::SetDocAngle(float angle) {
  TdtpPolygonMemo::SetDocAngle(angle);
  if (OnGeometryChanged) OnGeometryChanged(this);
}

bool TMemoShape::TextOverflows() {
  if (!HasOwnText()) return false;
  if (FOldStyle) {
    const TOldStyleText renderer = OldStyleRenderer(GetFontName(), GetFontStyle());
    const size_t lines = renderer.Lines(WideText()).size();
    return PageDpi() * DocHeight() / 25.4 < static_cast<double>(lines) * renderer.LineHeight();
  }
  float width = 0, lineHeight = 0;
  GetTextExtent(1, 0, width, lineHeight);
  return GetSpanCount() * lineHeight > DocHeight();
}

void TMemoShape::Assign(engine::TdtpShape& source) {
  pugi::xml_document xml;
  source.SaveToXml(xml.append_child("Shape"));
  LoadFromXml(xml.child("Shape"));
  SetDocument(source.Document());
  if (auto* memo = dynamic_cast<TMemoShape*>(&source)) FOldStyle = memo->FOldStyle;
  TISharedUtility::CopyShared(TISharedUtility::GetShared(source), *this);
}

bool TMemoShape::RecordsUndo() const { return !FBypassUndos && !JournalBypassed(); }

void TMemoShape::StoreUndo(uint8_t kind, const std::string& name, const std::string& value) {
  if (RecordsUndo()) TdtpPolygonMemo::StoreUndo(kind, name, value);
}

void TMemoShape::StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect, const std::string& name,
                                 const std::string& value, int index) {
  if (RecordsUndo()) TdtpPolygonMemo::StoreEffectUndo(kind, effect, name, value, index);
}

void TMemoShape::SetPropertyByName(const std::string& name, const std::string& value) {
  TdtpPolygonMemo::SetPropertyByName(name, value);
  ReplaySharedEntry(name, value);
}

// The engine's SetDocBounds goes through the virtual SetDocBoundsAngle: both overrides reach the
// engine through the base's SetDocBoundsAngle, so that the guard runs once per request.
void TMemoShape::SetDocBounds(float left, float top, float width, float height) {
  const float angle = DocAngle();
  const TPlacementGuard guard(*this, TPlacementGuard::kTextBoxBounds);
  const TPlacementGuard::TPlace place = [&](float x, float y) {
    TdtpPolygonMemo::SetDocBoundsAngle(x, y, width, height, angle);
  };
  const TPlacementOutcome outcome =
      guard.Place({left, top, width, height, angle, gDesignMode}, place, place);
  if (TPlacementGuard::Settles(outcome) && OnGeometryChanged) OnGeometryChanged(this);
}

void TMemoShape::SetDocBoundsAngle(float left, float top, float width, float height, float angle) {
  const TPlacementGuard guard(*this, TPlacementGuard::kTextBoxBoundsAngle);
  guard.Place(
      {left, top, width, height, angle, gDesignMode},
      [&](float x, float y) { TdtpPolygonMemo::SetDocBoundsAngle(x, y, width, height, angle); },
      [&](float x, float y) {
        TdtpPolygonMemo::SetDocBoundsAngle(x, y, width, height, DocAngle());
      });
}

bool TMemoShape::CanSwapContent(engine::TdtpShape* other) {
  return !GetFixedContent() && dynamic_cast<TMemoShape*>(other);
}

void TMemoShape::SaveToXml(pugi::xml_node node) {
  TdtpPolygonMemo::SaveToXml(node);
  engine::WriteString(node, "SrcContent", FSrcContent, {});
  engine::WriteBool(node, "ShadowEnabled", GetShadowEnabled(), false);
  engine::WriteBool(node, "FixedContent", GetFixedContent(), false);
  engine::WriteBool(node, "FixedParams", GetFixedParams(), false);
  engine::WriteBool(node, "AlwaysPrint", GetAlwaysPrint(), false);
  engine::WriteBool(node, "OldStyle", FOldStyle, false);
  engine::WriteInteger(node, "BackColor", static_cast<int32_t>(FColorFons), 0);
  engine::WriteInteger(node, "TransparentBack", FFonsTransparent, 0);
  engine::WriteBool(node, "VarDocWidth", FVarDocwidth, false);
  engine::WriteBool(node, "UseInAutomatic", FUseInAutoMatic, false);
}

void TMemoShape::LoadFromXml(pugi::xml_node node) {
  TdtpPolygonMemo::LoadFromXml(node);
  FSrcContent = engine::ReadString(node, "SrcContent", {});
  LoadSharedFlags(node);
  FOldStyle = engine::ReadBool(node, "OldStyle", false);
  FColorFons = static_cast<uint32_t>(engine::ReadInteger(node, "BackColor", 0));
  FFonsTransparent = engine::ReadInteger(node, "TransparentBack", 0);
  FVarDocwidth = engine::ReadBool(node, "VarDocWidth", false);
  FUseInAutoMatic = engine::ReadBool(node, "UseInAutomatic", false);
}

}  // namespace album
