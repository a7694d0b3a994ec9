#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/lang/translator.h"

class QWidget;

namespace foundation {

// The translator of one window (object name "siLangLinked1"). Keys of the window's section:
// "Caption" for the window title, and the object names of its labels, buttons, check boxes and
// pager pages for their texts; other keys ("IDS_n") are for code.
class TLinkedTranslator : public QObject {
  Q_OBJECT

 public:
  TLinkedTranslator(
      QWidget& window, std::string section,
      std::initializer_list<std::pair<std::string_view, std::string_view>> ownTexts = {});

  // When the window is shown: loads the language file when it exists and switches to the user
  // interface language when the translator has another one. A bad file is reported and leaves
  // the texts as they are.
  void FollowUserLanguage();

  // Sets the texts of the window's controls in the language.
  void SetActiveLanguage(int language);
  int ActiveLanguage() const { return FTranslator.ActiveLanguage(); }

  // A text for code, in the active language.
  QString Text(std::string_view key) const;

 private:
  void Apply();

  QWidget& FWindow;
  TTranslator FTranslator;
};

}  // namespace foundation
