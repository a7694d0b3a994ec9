/*
 * Puts translated texts on a window's controls, using their object names as keys.
 * FollowUserLanguage reloads the language file, compares the user's language with the active one
 * and, when they differ, goes through SetActiveLanguage to Apply. Apply walks the window's
 * descendants, so controls must exist and be named before it runs.
 */
#include "foundation/ui/linked_translator.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cassert>
#include <filesystem>

#include "foundation/lang/translated_windows.h"
#include "foundation/settings/data_module.h"
#include "platform/unhandled.h"

namespace foundation {
namespace {

// The translated text of the key, empty when the translator has none.
QString Lookup(const TTranslator& translator, const QString& key) {
  return QString::fromStdString(translator.GetText(key.toStdString()));
}

// Check boxes are QAbstractButtons and so covered; widgets of other kinds are left alone.
void SetControlText(QWidget& control, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(&control))
    label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(&control))
    button->setText(text);
}

// A window with a translator has its section among the program's translated windows, which
// decide the languages the program offers.
std::string Listed(std::string section) {
  // With NDEBUG the assert vanishes and leaves windows unused, hence the attribute.
  [[maybe_unused]] const auto& windows = TranslatedWindows();
  assert(std::find(windows.begin(), windows.end(), section) != windows.end());
  return section;
}

}  // namespace

// The window is the QObject parent and deletes the translator with itself.
TLinkedTranslator::TLinkedTranslator(
    QWidget& window, std::string section,
    std::initializer_list<std::pair<std::string_view, std::string_view>> ownTexts)
    : QObject(&window), FWindow(window), FTranslator(Listed(std::move(section)), ownTexts) {
  setObjectName(QStringLiteral("siLangLinked1"));
}

void TLinkedTranslator::FollowUserLanguage() {
  std::error_code error;
  // The error_code overload returns false on a failed check instead of throwing, so the load is
  // skipped.
  if (std::filesystem::exists(LangFilePath(), error)) {
    try {
      FTranslator.LoadFromFile(LangFilePath());
    } catch (const std::exception&) {
      platform::ReportCurrentException(FTranslator.Window());
    }
  }
  const int language = TDataModule1::GetInstance().LangIndex;
  if (language != FTranslator.ActiveLanguage()) SetActiveLanguage(language);
}

void TLinkedTranslator::SetActiveLanguage(int language) {
  // Comes first because Apply reads its texts in the active language.
  FTranslator.SetActiveLanguage(language);
  Apply();
}

QString TLinkedTranslator::Text(std::string_view key) const {
  return QString::fromStdString(FTranslator.GetText(key));
}

// Only texts the translator has are set, so controls it does not know keep theirs.
void TLinkedTranslator::Apply() {
  const QString caption = Lookup(FTranslator, QStringLiteral("Caption"));
  if (!caption.isEmpty()) FWindow.setWindowTitle(caption);
  for (QWidget* control : FWindow.findChildren<QWidget*>()) {
    if (control->objectName().isEmpty()) continue;
    const QString text = Lookup(FTranslator, control->objectName());
    if (!text.isEmpty()) SetControlText(*control, text);
  }
  // A tab's caption belongs to the pager, not to the page, so the loop above cannot set it; a page
  // named Ptitulo takes its caption from the key "Ptitulo".
  for (QTabWidget* pager : FWindow.findChildren<QTabWidget*>()) {
    for (int i = 0; i < pager->count(); ++i) {
      const QString text = Lookup(FTranslator, pager->widget(i)->objectName());
      if (!text.isEmpty()) pager->setTabText(i, text);
    }
  }
}

}  // namespace foundation
