#include "foundation/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace foundation {

namespace {

// The translators installed, replaced at every change of language.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

// Qt's file of the locale: "qt_" brings the modules' files together; "qtbase_" alone holds the
// widgets' texts.
std::unique_ptr<QTranslator> Load(const QString& locale) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(QStringLiteral("qt_") + locale, folder) ||
      translator->load(QStringLiteral("qtbase_") + locale, folder))
    return translator;
  return nullptr;
}

}  // namespace

std::vector<std::string> TQtTranslations::LocalesOf(const std::string& languageCode) {
  if (languageCode == "ge") return {"de"};
  if (languageCode == "pt") return {"pt_BR", "pt_PT"};
  return {languageCode};
}

bool TQtTranslations::Follow(const std::string& languageCode) {
  std::vector<std::unique_ptr<QTranslator>>& installed = Installed();
  for (const auto& translator : installed) QCoreApplication::removeTranslator(translator.get());
  installed.clear();
  if (languageCode == "en") return true;
  // The last one installed is asked first.
  for (const std::string& locale : LocalesOf(languageCode))
    if (std::unique_ptr<QTranslator> translator = Load(QString::fromStdString(locale))) {
      QCoreApplication::installTranslator(translator.get());
      installed.push_back(std::move(translator));
    }
  return !installed.empty();
}

}  // namespace foundation
