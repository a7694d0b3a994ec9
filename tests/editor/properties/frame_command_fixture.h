#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../album/picture_album_test.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/properties/property_frame_model.h"

namespace editortest {

// A property frame whose controls show nothing: the commands' tests look at the album.
class TBlindView : public editor::IPropertyFrameView {
 public:
  void ShowFrame() override {}
  void ForgetMemoGradient() override {}
  editor::TPropertyTab ActiveTab() const override { return editor::TPropertyTab::Ajustes; }
  void ShowLayout(const editor::TPropertyLayout&) override {}
  void ShowBitmapValues(const editor::TBitmapValues&) override {}
  void ShowFormaColors(platform::TColor, platform::TColor) override {}
  void ShowPanel(editor::TShapeKind, engine::TdtpShape&) override {}
  void ShowCommonValues(const editor::TCommonValues&) override {}
  void ShowPosition(const editor::TShapePosition&) override {}
};

// An album of pages with real pictures, the property frame's model on it, and the frame's mails.
class FrameCommandTest : public albumtest::PictureAlbumTest {
 protected:
  explicit FrameCommandTest(const std::vector<std::string>& pages = {"P", "P"})
      : PictureAlbumTest(pages) {
    Document().SetTemplateVersion(3);
    Document().SetCurrentPageIndex(0);
    model.SetDocument(&Document());
  }
  template <class T = album::TBitmapShape>
  T& Add(int page = 0) {
    auto made = std::make_unique<T>();
    T& shape = *made;
    Document().GetPage(page)->AddShape(std::move(made));
    shape.SetDocBounds(10, 20, 40, 30);
    return shape;
  }
  album::TBitmapShape& Photo(int page = 0) {
    return Frame(*Document().GetPage(page), 10, Png("photo.png", 0xFF3060C0));
  }
  // Loads the shape into the frame with empty undo lists.
  template <class T>
  T& Edit(T& shape) {
    model.SetShape(&shape);
    Document().ClearUndo();
    return shape;
  }

  TBlindView view;
  std::vector<std::string> mails;
  editor::TPropertyFrameModel model{view,
                                    [this](const std::string& text) { mails.push_back(text); }};
};

}  // namespace editortest
