#pragma once

#include <QWidget>
#include <functional>

class QTabWidget;
class QTimer;

namespace album {
class TDocument;
}

namespace foundation {
class TFrameBarraSup;
class TJvXPButton;
class TLinkedTranslator;
}  // namespace foundation

namespace editor {

class TFramePreview;

// The preview window "Vista preliminar": borderless over the screen's work area, the top bar,
// the page "Previsualización" with the preview frame, and "Aceptar". Showing it shows the
// document's book at its current page; the reduced-quality tip follows half a second later. A
// book that cannot be written is reported and the window closes itself a second later.
class TFormPreview : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kAlertInterval = 500;
  static constexpr int kCloseInterval = 1000;

  TFormPreview();
  // Made on the first call; lives until the program ends.
  static TFormPreview& GetInstance();

  // Shows the window with the document's book; the document stays in use until it closes.
  void ShowPreview(album::TDocument& document);
  void RestoreDocument();

  void FormShow();
  void btnokClick() { close(); }

  // The editor's hook when the window closes (it gives the document back with RestoreDocument).
  std::function<void()> OnClosed;

  foundation::TFrameBarraSup* FrameBarraSup1;
  QTabWidget* AdvOfficePager1;
  QWidget* AdvOfficePage1;
  TFramePreview* FramePreview1;
  foundation::TJvXPButton* btnok;
  QTimer* TAlert;
  QTimer* TClose;
  foundation::TLinkedTranslator* siLangLinked1;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void TAlertTimer();

  album::TDocument* FDocument = nullptr;
};

}  // namespace editor
