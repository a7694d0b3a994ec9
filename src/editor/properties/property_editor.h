#pragma once

#include "album/interaction/property_editor.h"

namespace editor {

// The property editor as the editor window holds it: the document's side (shape, activity,
// refresh) and the window's (visibility, focus, placement, repaint).
class IPropertyEditor : public album::IPropertyEditor {
 public:
  virtual bool GetVisible() const = 0;
  // True: pending events are handled first, then the editor takes the focus when it can.
  virtual void FocusEditor(bool focus) = 0;
  virtual bool Focused() const = 0;
  virtual int GetLeft() const = 0;
  virtual void SetLeft(int left) = 0;
  virtual int GetTop() const = 0;
  virtual void SetTop(int top) = 0;
  virtual void Repaint() = 0;
};

}  // namespace editor
