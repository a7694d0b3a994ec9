/*
 * Asks the user what to do with one unknown word and turns the way the dialog closes into an
 * answer. Ask loads the word and its suggestions, runs the dialog modally and maps the modal
 * result to Replace, Cancel or Ignore. The button handlers pass the chosen text back through
 * FReplacement, which they must set before done() ends the modal loop. One instance serves every
 * call, so Ask first wipes what the previous word left behind.
 */
#include "editor/ui/properties/form_word_suggestions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/skin_data_loader.h"

namespace editor {
namespace {

QLabel* Caption(QWidget* owner, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), owner);
  label->setObjectName(name);
  return label;
}

QPushButton* Button(QWidget* owner, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), owner);
  button->setObjectName(name);
  return button;
}

}  // namespace

TFormWordSuggestions& TFormWordSuggestions::GetInstance() {
  // The instance is never deleted, so no widget is torn down during static destruction, after the
  // application object may be gone. The first call needs a running QApplication.
  static TFormWordSuggestions* instance = new TFormWordSuggestions;
  return *instance;
}

TFormWordSuggestions::TFormWordSuggestions()
    : FNotFound(new QLineEdit(this)),
      FSuggestions(new QListWidget(this)),
      FReplaceWith(new QLineEdit(this)),
      FTranslator(new foundation::TLinkedTranslator(*this, "TFormWordSuggestions")) {
  setObjectName("TFormWordSuggestions");
  setWindowTitle(QString::fromUtf8("Atención"));
  auto* pager = new QTabWidget(this);
  auto* page = new QWidget(pager);
  page->setObjectName("AdvOfficePage1");
  pager->addTab(page, QString::fromUtf8("Atención"));
  FNotFound->setObjectName("edNID");
  FNotFound->setReadOnly(true);
  FSuggestions->setObjectName("lbSuggestions");
  FReplaceWith->setObjectName("edReplaceWith");
  auto* replace = Button(page, "Breplace", "Reemplazar");
  auto* ignore = Button(page, "BIgnore", "Ignorar");
  auto* cancel = Button(page, "BCancel", "Cancelar");
  auto* grid = new QGridLayout(page);
  grid->addWidget(Caption(page, "lblNotFound", "No se encuentra en el diccionario:"), 0, 0);
  // The three fields were created as children of the dialog; adding them to this grid moves them
  // under the page.
  grid->addWidget(FNotFound, 1, 0);
  grid->addWidget(Caption(page, "lblSuggestions", "Sugerencias:"), 2, 0);
  grid->addWidget(FSuggestions, 3, 0, 3, 1);
  grid->addWidget(Caption(page, "lblReplaceWith", "Reemplazar por:"), 6, 0);
  grid->addWidget(FReplaceWith, 7, 0);
  grid->addWidget(replace, 1, 1);
  grid->addWidget(ignore, 3, 1);
  grid->addWidget(cancel, 4, 1);
  (new QGridLayout(this))->addWidget(pager, 0, 0);

  connect(replace, &QPushButton::clicked, this, [this] { BreplaceClick(); });
  connect(ignore, &QPushButton::clicked, this, [this] { BIgnoreClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(mrAbort); });
  // Choosing a suggestion overwrites the replacement field, which stays editable, so BreplaceClick
  // reads the field and not the list.
  connect(FSuggestions, &QListWidget::currentTextChanged, FReplaceWith, &QLineEdit::setText);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

void TFormWordSuggestions::showEvent(QShowEvent* event) {
  FTranslator->FollowUserLanguage();
  QDialog::showEvent(event);
}

void TFormWordSuggestions::BreplaceClick() {
  FReplacement = FReplaceWith->text().toStdString();
  done(mrOk);
}

void TFormWordSuggestions::BIgnoreClick() {
  FReplacement.clear();
  done(mrIgnore);
}

IWordSuggestions::TAnswer TFormWordSuggestions::Ask(const std::string& word,
                                                    const std::vector<std::string>& suggestions,
                                                    std::string& replacement) {
  FNotFound->setText(QString::fromStdString(word));
  FSuggestions->clear();
  FReplaceWith->clear();
  for (const std::string& suggestion : suggestions)
    FSuggestions->addItem(QString::fromStdString(suggestion));
  // Adding items selects nothing; this selection fires currentTextChanged and so copies the first
  // suggestion into the replacement field. With no suggestions the field stays empty.
  if (FSuggestions->count() > 0) FSuggestions->setCurrentRow(0);
  FReplacement.clear();
  const int result = foundation::DialogRunner().ExecModal(*this);
  replacement = FReplacement;
  if (result == mrOk) return TAnswer::Replace;
  // Closing the window or pressing Esc gives QDialog::Rejected, 0, which is neither mrOk (1) nor
  // mrAbort (3) and so counts as Ignore, with an empty replacement.
  return result == mrAbort ? TAnswer::Cancel : TAnswer::Ignore;
}

}  // namespace editor
