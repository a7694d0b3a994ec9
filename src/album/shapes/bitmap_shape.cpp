#include "album/shapes/bitmap_shape.h"

#include <pugixml.hpp>

#include "album/shapes/shape_clipboard.h"
#include "album/shapes/state_templates.h"
#include "engine/storage/xml_values.h"

namespace album {

void TBitmapShape::SetFileName(const std::string& value) {
  if (FFileName == value) return;
  FFileName = value;
  Changed();
}

void TBitmapShape::SetViewAlert(bool value) {
  if (FViewAlert == value) return;
  FViewAlert = value;
  Changed();
}

std::unique_ptr<TStateTemplates> TBitmapShape::GetStateTemplates(bool /*all*/) {
  if (GetEmpty()) return nullptr;
  return std::make_unique<TStateTemplates>(FFileName);
}

std::unique_ptr<engine::TdtpShape> TBitmapShape::CreateEmptyTwin() {
  return std::make_unique<TBitmapShape>();
}

void TBitmapShape::Cut() { CutShape(*this); }

foundation::ICCPItem* TBitmapShape::CloneFor(foundation::ICCPDocument& document) {
  return PasteShapeClone(*this, document);
}

void TBitmapShape::LoadFromXml(pugi::xml_node node) {
  engine::TdtpBitmapShape::LoadFromXml(node);
  FFileName = engine::ReadString(node, "FileName", {});
  FFixedContent = engine::ReadBool(node, "FixedContent", false);
  FFixedParams = engine::ReadBool(node, "FixedParams", false);
  FVirtualImage = engine::ReadBool(node, "VirtualImage", false);
  FViewAlert = engine::ReadBool(node, "ViewAlert", false);
}

void TBitmapShape::SaveToXml(pugi::xml_node node) {
  engine::TdtpBitmapShape::SaveToXml(node);
  engine::WriteString(node, "FileName", FFileName, {});
  engine::WriteBool(node, "FixedContent", FFixedContent, false);
  engine::WriteBool(node, "FixedParams", FFixedParams, false);
  engine::WriteBool(node, "VirtualImage", FVirtualImage, false);
  engine::WriteBool(node, "ViewAlert", FViewAlert, false);
}

}  // namespace album
