#pragma once

#include <QDialog>

#include "editor/properties/memo_spell_walk.h"

class QLineEdit;
class QListWidget;

namespace foundation {
class TLinkedTranslator;
}

namespace editor {

// "Atención": a word the dictionary does not know, its suggestions and the replacement, with
// "Reemplazar", "Ignorar" and "Cancelar". Made on first use and kept.
class TFormWordSuggestions : public QDialog, public IWordSuggestions {
  Q_OBJECT

 public:
  // The modal results, as the original dialog's.
  static constexpr int mrOk = QDialog::Accepted;
  static constexpr int mrAbort = 3;
  static constexpr int mrIgnore = 5;

  static TFormWordSuggestions& GetInstance();

  // Shows the word and the suggestions, the first chosen, modally through the dialog runner.
  TAnswer Ask(const std::string& word, const std::vector<std::string>& suggestions,
              std::string& replacement) override;
  // Empty after "Ignorar".
  std::string Replacement() const { return FReplacement; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFormWordSuggestions();
  void BreplaceClick();
  void BIgnoreClick();

  QLineEdit* FNotFound;
  QListWidget* FSuggestions;
  QLineEdit* FReplaceWith;
  foundation::TLinkedTranslator* FTranslator;
  std::string FReplacement;
};

}  // namespace editor
