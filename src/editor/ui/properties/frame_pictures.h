#pragma once

#include <string>
#include <vector>

class QTabWidget;
class QWidget;

namespace editor {

// The property frame's pictures from the installation's "recursos/ico/" folder, each put on its
// tab or buttons only when its file exists; the buttons keep their texts beside the picture, the
// text style toggles and those marked alone as their hints.
class TFramePictures {
 public:
  struct TPicture {
    const char* Control;  // the object name of a tab's page, of buttons or of a text panel's pager
    std::string File;
    bool Alone = false;  // the picture without the text, which becomes the hint
  };

  // The two mirror and the zoom-out pictures are named in the user's language.
  static std::vector<TPicture> Pictures();

  static void Apply(QWidget& frame, QTabWidget& pager);
};

}  // namespace editor
