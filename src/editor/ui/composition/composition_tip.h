#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QTabWidget;
class QVBoxLayout;

namespace foundation {
class TJvXPButton;
class TLinkedTranslator;
}  // namespace foundation

namespace editor {

// What the automatic composition's two tips share: the page "Información" with the texts,
// "Aceptar" and "No volver a mostrar advertencia" for the rest of the run.
class TCompositionTip : public QDialog {
  Q_OBJECT

 public:
  // Not ticked away in this run and the informational alerts switched on.
  bool WantsToShow() const;

  QTabWidget* AdvOfficePager1;
  QWidget* AdvOfficePage1;
  foundation::TJvXPButton* btnAceptar;
  QCheckBox* chkNoMostrar;
  foundation::TLinkedTranslator* siLangLinked1;

 protected:
  TCompositionTip(const char* objectName, const std::string& section);
  // Where the window's texts and pictures go, above "Aceptar".
  QVBoxLayout& Texts() { return *FTexts; }
  void showEvent(QShowEvent* event) override;

 private:
  QVBoxLayout* FTexts;
};

}  // namespace editor
