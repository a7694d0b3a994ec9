#pragma once

#include <QDialog>
#include <filesystem>

class QPlainTextEdit;

namespace foundation {
class TLinkedTranslator;
}

namespace order {

// "Atención": the terms of use of the registration, from "conditions.txt" of the
// installation's resources when present.
class Tfrmregconfitions : public QDialog {
  Q_OBJECT

 public:
  Tfrmregconfitions();
  void ShowConditions();
  QString Conditions() const;

  // The installation's terms file.
  static std::filesystem::path ConditionsFile();
  static constexpr int kFocusDelayMs = 300;

 private:
  void LoadConditions();

  QPlainTextEdit* FMemo;
  foundation::TLinkedTranslator* FTexts;
};

// The window, created on first use and kept.
Tfrmregconfitions& GetFrmRegConfitions();

}  // namespace order
