#pragma once

#include <string>
#include <vector>

#include "engine/text/dtp_text_base_shape.h"
#include "fake_shape_document.h"

namespace enginetest {

// A text whose every character is 1 mm wide and FontHeight high, so that layouts can be worked
// out by hand. Counts its measurements.
class GridText : public engine::TdtpTextBaseShape {
 public:
  explicit GridText(bool multiLine = false) { SetMultiLine(multiLine); }

  void GetTextExtent(int32_t, int32_t charCount, float& width, float& height) override {
    ++measurements;
    width = static_cast<float>(charCount == 0 ? 1 : charCount);
    height = GetFontHeight();
  }
  void UpdateCharPositions(engine::TdtpTextSpan& span, float) override {
    const auto positions = SpanCharPositions(span);
    for (size_t i = 0; i < positions.size(); ++i) positions[i].X = static_cast<float>(i);
  }

  int measurements = 0;
};

// The shape document's in-place editing: EndShapeEdit ends the edit of the edited shape as the
// document control does.
class EditDocument : public FakeShapeDocument {
 public:
  void BeginShapeEdit(engine::TdtpShape& shape) {
    editedShape = &shape;
    edited = &shape;
    shape.BeginEdit();
  }
  void EndShapeEdit(bool accept) override {
    engineEnds.push_back(accept);
    engine::TdtpShape* shape = editedShape;
    editedShape = nullptr;
    edited = nullptr;
    if (shape) shape->EndEdit(accept ? 1 : 0);
  }
  void FocusControl() override { ++focusRequests; }

  engine::TdtpShape* editedShape = nullptr;
  std::vector<bool> engineEnds;
  int focusRequests = 0;
};

// Makes the shared bitmap text output find "DejaVu Sans" (bold: its bold face) whatever the name,
// for as long as it lives.
class BitmapTextFonts {
 public:
  BitmapTextFonts();
  ~BitmapTextFonts();
};

}  // namespace enginetest
