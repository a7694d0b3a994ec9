/*
 * Sets up a property frame in a bare panel over a small album and gives tests short ways to load
 * shapes and work controls by name. A test makes a shape with Photo, hands it to Edit, presses
 * controls, and then reads the shape or the undo list.
 */
#pragma once

#include <QAbstractButton>
#include <optional>
#include <string>
#include <vector>

#include "../../album/picture_album_test.h"
#include "editor/ui/properties/frame_bitmap_he.h"
#include "editor/ui/properties/frame_commands.h"
#include "foundation/ui/ui_test_app.h"

namespace editortest {

// The property frame over an album with a cover, where photo frames get every tab.
class PropertyFrameUiTest : public albumtest::PictureAlbumTest {
 protected:
  PropertyFrameUiTest() : PictureAlbumTest({"DC", "EE", "EE"}) {
    Document().SetTemplateVersion(3);
    Document().SetCurrentPageIndex(1);
    frame = editor::TFrameBitmapHE::GetPropertyEditor(
        &panel, [this](const std::string& t) { mails.push_back(t); });
    frame->SetDocument(&Document());
    // Reads chosen at the time of the call, so a test can set it after the frame is built.
    frame->Commands().ChooseColor = [this](QWidget*, platform::TColor) { return chosen; };
    panel.show();
  }
  ~PropertyFrameUiTest() override { delete frame; }

  album::TBitmapShape& Photo(int page = 1) {
    return Frame(*Document().GetPage(page), 10, Png("photo.png", 0xFF3060C0));
  }
  template <class T>
  T& Edit(T& shape) {
    frame->SetShape(&shape);
    // Cleared after loading, so that the steps counted later come from the test's own edits.
    Document().ClearUndo();
    return shape;
  }
  template <class T = QWidget>
  T* Control(const char* name) {
    return foundation::Child<T>(*frame, name);
  }
  void Click(const char* name) { Control<QAbstractButton>(name)->click(); }

  QApplication& app_ = foundation::App();
  QWidget panel;
  std::vector<std::string> mails;
  std::optional<platform::TColor> chosen;
  editor::TFrameBitmapHE* frame = nullptr;
};

}  // namespace editortest
