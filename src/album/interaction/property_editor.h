#pragma once

namespace engine {
class TdtpShape;
}

namespace album {

// The editor's frame that edits the selected shape; the document feeds it the selection.
class IPropertyEditor {
 public:
  virtual ~IPropertyEditor() = default;
  // nullptr disables and hides the editor.
  virtual void SetShape(engine::TdtpShape* shape) = 0;
  virtual void SetActive(bool active) = 0;
  virtual engine::TdtpShape* GetShape() const = 0;
  virtual void Refresh() = 0;
};

}  // namespace album
