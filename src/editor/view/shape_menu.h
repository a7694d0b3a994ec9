#pragma once

#include <string>

namespace album {
class TBitmapShape;
}
namespace engine {
class TdtpShape;
}

namespace editor {

// A property-frame control that a menu item stands for.
struct TMirroredControl {
  bool Available = false;  // enabled, and its panel visible
  bool Checked = false;    // for the check boxes
};

// The property frame's controls the shape menu mirrors.
struct TShapeMenuControls {
  TMirroredControl Delete, SendToBack, Border, Shadow, Lock;
};

// Which items the shape menu shows and their captions.
struct TShapeMenuItems {
  bool Delete = false, Zorder = false, Border = false, Shadow = false, Lock = false;
  bool RemoveFrame = false, RemoveMask = false;
  std::string BorderCaption, ShadowCaption, LockCaption;
  bool operator==(const TShapeMenuItems&) const = default;
};

// The document's context menu for the shape in the property editor: most items press the
// frame's own controls, so the menu offers what the frame offers; removing a photo frame's
// frame or mask are the menu's own steps.
class TShapeMenu {
 public:
  // Nothing in the editor: no shape item at all.
  static TShapeMenuItems Decide(const engine::TdtpShape* shape, const TShapeMenuControls& controls);
  // "Quitar marco": the frame's alpha frame, in one undo step.
  static void RemoveFrame(album::TBitmapShape& frame);
  // "Hacer la forma cuadrada": the alpha mask, else a shape mask that does not stay.
  static void RemoveMask(album::TBitmapShape& frame);
};

}  // namespace editor
