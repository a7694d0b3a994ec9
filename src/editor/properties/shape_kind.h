#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "editor/properties/property_layout.h"

namespace engine {
class TdtpShape;
}

namespace album {
class TPage;
}

namespace editor {

// A shape of a class the property frame does not edit.
class EShapeClass : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text for a shape handed to the frame that is none of its classes.
std::string NotEditableText();
inline constexpr const char* kNotEffectShapeText = "Not inheririts from tdtpeffectshape!";

// The frame's kind of a shape: its class or the nearest ancestor the frame edits; none for
// another class. Descendants of the photo frame other than clipart and background count as
// barcodes.
std::optional<TShapeKind> EditorKindOf(const engine::TdtpShape& shape);

// The page that holds the shape, or nullptr.
album::TPage* PageOfShape(const engine::TdtpShape& shape);

}  // namespace editor
