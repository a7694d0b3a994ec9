#pragma once

#include <QDialog>

#include "editor/window/save_alert.h"

class QCheckBox;

namespace foundation {
class TLinkedTranslator;
}

namespace editor {

// "Información": the save reminder's advice with "Guardar ahora", "Cancelar" and "No volver a
// mostrar advertencia", whose tick holds for the rest of the run; each showing speaks the
// user's language.
class TFrmAlertaGrava : public QDialog, public ISaveAlert {
  Q_OBJECT

 public:
  static TFrmAlertaGrava& GetInstance();

  bool MustShow() const override;
  bool Visible() const override { return isVisible(); }
  bool AskSaveNow() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFrmAlertaGrava();
  QCheckBox* FNoMore;
  foundation::TLinkedTranslator* siLangLinked1;
};

}  // namespace editor
