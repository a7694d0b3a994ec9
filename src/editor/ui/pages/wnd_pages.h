#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QTabWidget;

namespace album {
class TDocument;
}

namespace foundation {
class TFrameBarraSup;
class TJvXPButton;
class TLinkedTranslator;
}  // namespace foundation

namespace editor {

class TListViewPages;
class TPageListView;

// The page organiser "Visor de páginas": the album's pages as large thumbnails in a modal
// window, reordered by dragging (the window's own page list moves them in the album).
class TWNDPages : public QDialog {
  Q_OBJECT

 public:
  TWNDPages();
  ~TWNDPages() override;
  // Made on the first call; lives until the program ends.
  static TWNDPages& GetInstance();

  // Renders every page again and shows the window modally; returns its result.
  int Execute(album::TDocument& document);
  // The editor's "Maximizar": its page list waits, disabled, while the organiser is open, and
  // then takes the organiser's pictures in the new page order without rendering them again.
  static void Maximize(TListViewPages& editorPages, album::TDocument& document);

  TListViewPages* Pages() const { return FPages.get(); }

  foundation::TFrameBarraSup* FrameBarraSup1;
  QTabWidget* P;
  QLabel* Label1;
  foundation::TJvXPButton* Bredo;
  TPageListView* lvPages;
  foundation::TLinkedTranslator* siLangLinked1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<TListViewPages> FPages;
};

}  // namespace editor
