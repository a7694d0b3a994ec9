#pragma once

#include <filesystem>

#include "engine/resources/dtp_resource.h"

namespace engine {

class IShapeDocument;

// Lets a shape's resources reach the archive of the document that holds the shape. Without a
// document there is no archive and no working folder.
class TShapeResourceOwner : public IResourceOwner {
 public:
  void SetDocument(IShapeDocument* document) { FDocument = document; }
  TzsStorage* Storage() const override;
  std::filesystem::path WorkingFolder() const override;

 private:
  IShapeDocument* FDocument = nullptr;
};

}  // namespace engine
