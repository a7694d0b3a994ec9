#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../album/album_test_support.h"
#include "editor/properties/property_frame_model.h"
#include "engine/shapes/dtp_command.h"

namespace editor {

// A view that shows nothing: the text commands' tests look at the shapes and the undo list.
class TBlindView : public IPropertyFrameView {
 public:
  void ShowFrame() override {}
  void ForgetMemoGradient() override {}
  TPropertyTab ActiveTab() const override { return TPropertyTab::Ajustes; }
  void ShowLayout(const TPropertyLayout&) override {}
  void ShowBitmapValues(const TBitmapValues&) override {}
  void ShowFormaColors(platform::TColor, platform::TColor) override {}
  void ShowPanel(TShapeKind, engine::TdtpShape&) override {}
  void ShowCommonValues(const TCommonValues&) override {}
  void ShowPosition(const TShapePosition&) override {}
};

// An album of one page (or a cover first) whose frame edits one shape at a time.
class TextEditTest : public albumtest::AlbumTest {
 protected:
  explicit TextEditTest(const std::vector<std::string>& pages = {"P"}) {
    albumtest::AddPages(Document(), pages);
    Document().SetTemplateVersion(3);
    model.SetDocument(&Document());
  }
  template <class T>
  T& Edit(int page = 0) {
    auto made = std::make_unique<T>();
    T& shape = *made;
    Document().GetPage(page)->AddShape(std::move(made));
    shape.SetDocBounds(10, 20, 80, 30);
    Document().ClearUndo();
    model.SetShape(&shape);
    return shape;
  }
  // The captions of the undo list, one per group.
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < Document().GetUndoCount(); ++i) {
      const engine::TdtpCommand* command = Document().GetUndoCommand(i);
      if (captions.empty() || !command->GroupContinues) captions.push_back(command->Caption);
    }
    return captions;
  }

  TBlindView view;
  std::vector<std::string> mails;
  TPropertyFrameModel model{view, [this](const std::string& text) { mails.push_back(text); }};
};

}  // namespace editor
