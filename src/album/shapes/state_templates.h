#pragma once

#include <string>

namespace engine {
class TdtpShape;
}

namespace album {

// The content of a shape kept while a template replaces the page's shapes, so that the photos
// can go into the template's frames. Holds the picture of a photo frame; other kinds of content
// derive from it.
class TStateTemplates {
 public:
  explicit TStateTemplates(std::string fileName) : FFileName(std::move(fileName)) {}
  virtual ~TStateTemplates() = default;

  // Puts the content into shape; false when the shape cannot take it.
  virtual bool ApplyTo(engine::TdtpShape& shape, bool keepGeometry);
  // The content is dropped; the state cannot be applied afterwards.
  virtual void Discard() { FFileName.clear(); }
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

}  // namespace album
