#include "engine/shapes/shape_resource_owner.h"

#include "engine/shapes/shape_document.h"

namespace engine {

// A document that is a resource owner itself also gives its working folder.
static const IResourceOwner* DocumentOwner(IShapeDocument* document) {
  return dynamic_cast<const IResourceOwner*>(document);
}

TzsStorage* TShapeResourceOwner::Storage() const {
  if (const IResourceOwner* owner = DocumentOwner(FDocument)) return owner->Storage();
  return FDocument ? FDocument->Storage() : nullptr;
}

std::filesystem::path TShapeResourceOwner::WorkingFolder() const {
  const IResourceOwner* owner = DocumentOwner(FDocument);
  return owner ? owner->WorkingFolder() : std::filesystem::path();
}

}  // namespace engine
