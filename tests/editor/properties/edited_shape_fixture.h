#pragma once
// An album page with real pictures and the property frame's model on a view that shows nothing:
// the fixture of the commands that work on the edited shape.

#include <memory>
#include <string>
#include <vector>

#include "../../album/shapes/photo_frame_test_support.h"
#include "album/document/document.h"
#include "editor/properties/property_frame_model.h"
#include "engine/shapes/dtp_command.h"

namespace editortest {

class TSilentFrameView : public editor::IPropertyFrameView {
 public:
  void ShowFrame() override {}
  void ForgetMemoGradient() override {}
  editor::TPropertyTab ActiveTab() const override { return editor::TPropertyTab::Encuadre; }
  void ShowLayout(const editor::TPropertyLayout& layout) override { Layout = layout; }
  void ShowBitmapValues(const editor::TBitmapValues&) override {}
  void ShowFormaColors(platform::TColor, platform::TColor) override {}
  void ShowPanel(editor::TShapeKind, engine::TdtpShape&) override {}
  void ShowCommonValues(const editor::TCommonValues&) override {}
  void ShowPosition(const editor::TShapePosition&) override { ++PositionsShown; }

  editor::TPropertyLayout Layout;
  int PositionsShown = 0;
};

class EditedShapeTest : public albumtest::PhotoFrameTest {
 protected:
  EditedShapeTest() {
    Document().SetTemplateVersion(3);
    Document().SetCurrentPage(0);
    model.SetDocument(&Document());
  }

  // A shape on the first page at left 10, top 20, width by height mm, loaded into the frame,
  // with an empty journal.
  template <class T>
  T& Edit(std::unique_ptr<T> made, float width = 40, float height = 30) {
    T& shape = *made;
    Document().GetPage(0)->AddShape(std::move(made));
    shape.SetDocBounds(10, 20, width, height);
    model.SetShape(&shape);
    Document().ClearUndo();
    return shape;
  }
  template <class T>
  T& Edit(float width = 40, float height = 30) {
    return Edit(std::make_unique<T>(), width, height);
  }
  // A photo frame showing a picture of the given pixels, drawn on screen at pixelsPerMm.
  album::TBitmapShape& EditPhoto(int pixelsWide, int pixelsHigh, float width = 40,
                                 float height = 30, double pixelsPerMm = 4) {
    album::TBitmapShape& frame = Edit<album::TBitmapShape>(width, height);
    frame.SetFileName(Png("photo.png", pixelsWide, pixelsHigh).string());
    frame.SetEmpty(false);
    frame.SetTransform({pixelsPerMm, 0, 0, pixelsPerMm, 0, 0});
    model.LoadShape(&frame);
    Document().ClearUndo();
    return frame;
  }

  // The captions of the document's undo steps, oldest first.
  std::vector<std::string> UndoSteps() const {
    std::vector<std::string> steps;
    for (int i = 0; i < Document().GetUndoCount(); ++i) {
      const engine::TdtpCommand& command = *Document().GetUndoCommand(i);
      if (!command.GroupContinues) steps.push_back(command.Caption);
    }
    return steps;
  }

  TSilentFrameView view;
  std::vector<std::string> mails;
  editor::TPropertyFrameModel model{view,
                                    [this](const std::string& text) { mails.push_back(text); }};
};

}  // namespace editortest
