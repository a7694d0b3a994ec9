#pragma once

#include <QString>
#include <filesystem>
#include <vector>

class QMainWindow;
class QTabWidget;

namespace editor {

// The editor window's pictures from the installation's "recursos/ico/" folder, each put on its
// control only when its file exists, and the header picture "recursos/logos/logo2.png".
class TWindowPictures {
 public:
  enum class TPlace { Navigation, Toolbar, Tab, Menu, ShapeMenu, TabScroller };
  struct TPicture {
    TPlace Place;
    const char* Control;  // the object name; for the tab scroller the arrow's side
    const char* File;
  };
  static constexpr const char* kHeaderName = "imgLogo";

  static const std::vector<TPicture>& Pictures();
  static std::filesystem::path IconFolder();
  static std::filesystem::path HeaderFile();

  // Puts every picture whose file exists on its control; a control not made yet (the shape
  // menu comes with the first album) gets its picture at a later call.
  static void Apply(QMainWindow& window, QTabWidget& pager);
  // The style sheet that puts the scroll pictures whose files exist on a pager's tab arrows.
  static QString ScrollerStyle();

 private:
  static void ApplyHeader(QMainWindow& window);
};

}  // namespace editor
