#include "foundation/ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>

#include "ui_test_app.h"

namespace foundation {
namespace {

// What Qt's own file dialog says beside its folder list.
QString LookInLabel() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  return label != nullptr ? label->text() : QString();
}

// Qt's dialogs speak the program's language (Debian's qt6-translations-l10n), and go back to
// Qt's English for English.
TEST(QtTranslations, QtsOwnDialogsSpeakTheProgramsLanguage) {
  App();
  struct Case {
    const char* code;
    const char* lookIn;
  };
  const Case cases[] = {
      {"es", "Ver en:"}, {"ca", "Cerca a:"}, {"pt", "Procurar em:"}, {"en", "Look in:"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(TQtTranslations::Follow(c.code)) << c.code;
    EXPECT_EQ(LookInLabel(), QString::fromUtf8(c.lookIn)) << c.code;
  }
  EXPECT_FALSE(TQtTranslations::Follow("xx")) << "no file for that language";
  EXPECT_EQ(LookInLabel(), QStringLiteral("Look in:")) << "Qt's own texts then";
  TQtTranslations::Follow("es");
}

TEST(QtTranslations, TheProgramsCodesNameQtsLocales) {
  EXPECT_EQ(TQtTranslations::LocalesOf("es"), std::vector<std::string>{"es"});
  EXPECT_EQ(TQtTranslations::LocalesOf("ge"), std::vector<std::string>{"de"});
  EXPECT_EQ(TQtTranslations::LocalesOf("pt"), (std::vector<std::string>{"pt_BR", "pt_PT"}));
}

}  // namespace
}  // namespace foundation
