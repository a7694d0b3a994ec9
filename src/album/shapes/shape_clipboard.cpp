/*
 * Owns cut shapes while the copy/paste manager's item list still points to them, and clones shapes
 * into a target document for pasting.
 */
#include "album/shapes/shape_clipboard.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "album/document/album_error.h"
#include "engine/document/dtp_document.h"
#include "foundation/util/ccp_manager.h"

namespace album {
namespace {

std::vector<std::unique_ptr<engine::TdtpShape>>& CutShapes() {
  static std::vector<std::unique_ptr<engine::TdtpShape>> shapes;
  return shapes;
}

bool IsHeld(engine::TdtpShape& shape) {
  const auto& items = foundation::TCCPManager::GetInstance().Items;
  return std::ranges::find(items, dynamic_cast<foundation::ICCPItem*>(&shape)) != items.end();
}

}  // namespace

void KeepCutShape(std::unique_ptr<engine::TdtpShape> shape) {
  // The sweep runs before the new shape is added, so a shape just cut survives even if the manager
  // does not list it yet.
  std::erase_if(CutShapes(), [](const auto& held) { return !IsHeld(*held); });
  if (shape) CutShapes().push_back(std::move(shape));
}

void CutShape(engine::TdtpShape& shape) {
  if (shape.Parent()) KeepCutShape(shape.Parent()->ExtractShape(&shape));
}

foundation::ICCPItem* PasteShapeClone(engine::TdtpShape& shape,
                                      foundation::ICCPDocument& document) {
  auto* target = dynamic_cast<engine::TdtpDocument*>(&document);
  if (!target) throw EAlbumError("CloneFor: the target is not an album document");
  std::unique_ptr<engine::TdtpShape> clone = shape.Clone();
  // The raw pointer is taken first because AddShape receives the ownership; a negative result
  // means that the clone was not added, so the pointer is not returned.
  engine::TdtpShape* pasted = clone.get();
  if (target->AddShape(std::move(clone)) < 0) return nullptr;
  return dynamic_cast<foundation::ICCPItem*>(pasted);
}

}  // namespace album
