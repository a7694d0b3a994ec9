#pragma once

namespace engine {
class TdtpShape;
}

namespace album {

// The content of a shape handed out for a swap, an undo step or a template change; the caller
// owns it and frees it after use.
class TStateTemplates {
 public:
  virtual ~TStateTemplates() = default;

  // Restores the content into shape; false when the shape is of another kind.
  virtual bool ApplyTo(engine::TdtpShape& shape, bool skipBackgrounds) = 0;
  virtual void ClearLists() = 0;
  // Clears the lists and lets the document drop what the state still holds there.
  virtual void Discard() = 0;
};

}  // namespace album
