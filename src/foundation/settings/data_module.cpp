/*
 * Settles the interface language and supplies the progress texts in it. Construction gives the
 * translator its built-in Spanish texts, then DataModuleCreate loads the language file over them,
 * derives LangIndex from the edition and the locale, and activates that index. The two selection
 * functions are static and keep no state, so they can be called without the instance.
 */
#include "foundation/settings/data_module.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "foundation/settings/connect_settings.h"
#include "platform/delphi_math.h"
#include "platform/unhandled.h"

namespace foundation {
namespace {

// Position is LangIndex minus 1, so the order must match the numbers LanguageForEdition returns.
// German is "ge" here, unlike the "de" of locale names below.
constexpr std::array<std::string_view, kLanguageCount> kCodes = {"es", "ca", "pt", "fr",
                                                                 "it", "ge", "en"};

// Windows primary language ids.
constexpr int kLangCatalan = 3, kLangGerman = 7, kLangEnglish = 9, kLangSpanish = 10,
              kLangFrench = 12, kLangItalian = 16, kLangPortuguese = 22, kLangBasque = 45;

// Each prefix must be two letters long, because UserPrimaryLanguage looks for the delimiter at
// index 2. Basque has an id but no interface language, so LanguageForEdition sends it to 1.
constexpr std::array<std::pair<std::string_view, int>, 8> kLocaleLanguages = {{
    {"ca", kLangCatalan},
    {"de", kLangGerman},
    {"en", kLangEnglish},
    {"es", kLangSpanish},
    {"fr", kLangFrench},
    {"it", kLangItalian},
    {"pt", kLangPortuguese},
    {"eu", kLangBasque},
}};

// A failure to read connect.cfg becomes an empty edition, which LanguageForEdition maps to 1, so
// it does not stop the constructor.
std::string ReadEdition() {
  try {
    return TConnectSettings::Read().ProductId;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

TDataModule1::TDataModule1()
    : siLang_Splash("TDataModule1", {
                                        {"IDS_4", "Leyendo página "},
                                        {"IDS_5", "%d de %d"},
                                        {"IDS_6", "Abriendo proyecto ("},
                                        {"IDS_7", "Abriendo plantilla ("},
                                        {"IDS_8", "Leyendo plantillas ("},
                                        {"IDS_9", "Leyendo tapas ("},
                                        {"IDS_10", "Leyendo fondos ("},
                                        {"IDS_11", "Leyendo cliparts "},
                                        {"IDS_12", "Leyendo formas "},
                                        {"IDS_13", "Leyendo marcos "},
                                        {"IDS_14", "Leyendo máscaras "},
                                        {"IDS_15", "Analizando proyecto ("},
                                        {"IDS_16", "Eliminado imágenes no usadas ("},
                                        {"IDS_17", "Añadiendo imágenes usadas ("},
                                        {"IDS_18", "Creando vista previa ("},
                                        {"IDS_19", "Completando grabación del proyecto"},
                                        {"IDS_20", "Copia de seguridad :'Analizando proyecto ("},
                                        {"IDS_21", "Copia de seguridad :"},
                                    }) {
  DataModuleCreate();
}

TDataModule1& TDataModule1::GetInstance() { return TSingleton::GetInstance<TDataModule1>(); }

void TDataModule1::DataModuleCreate() {
  std::error_code error;
  // The error_code overload treats a path that cannot be examined as absent instead of throwing.
  if (std::filesystem::exists(LangFilePath(), error))
    platform::RunGuarded("lang.sil", [&] { siLang_Splash.LoadFromFile(LangFilePath()); });
  LangIndex = LanguageForEdition(ReadEdition(), UserPrimaryLanguage());
  siLang_Splash.SetActiveLanguage(LangIndex);
}

void TDataModule1::GetLangCode(std::string& code) const {
  // LangIndex is a public field that others may write, so the range is checked before it becomes
  // an array index.
  if (LangIndex >= 1 && LangIndex <= kLanguageCount) code = kCodes[LangIndex - 1];
}

int TDataModule1::LanguageForEdition(std::string_view edition, int primaryLanguage) {
  // Under this edition all seven languages can be chosen: Portuguese, 22, gives 3, while Spanish,
  // 10, and an unknown locale, 0, both end in the default, 1.
  if (edition == "QUIRN") {
    switch (primaryLanguage) {
      case kLangCatalan:
        return 2;
      case kLangPortuguese:
        return 3;
      case kLangFrench:
        return 4;
      case kLangItalian:
        return 5;
      case kLangGerman:
        return 6;
      case kLangEnglish:
        return 7;
      default:
        return 1;
    }
  }
  // This edition knows two languages only: Catalan gives 2 and the rest give 1.
  if (edition == "TOVEL") return primaryLanguage == kLangCatalan ? 2 : 1;
  return 1;
}

int TDataModule1::UserPrimaryLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first non-empty one decides alone, so LC_ALL=C gives
    // 0 even when LANG is fr_FR.
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    // The character after the prefix must end the language part: "es_ES.UTF-8" matches "es", but
    // "est" does not. The size test comes first so that index 2 is read only when it exists.
    for (const auto& [prefix, id] : kLocaleLanguages)
      if (locale.starts_with(prefix) &&
          (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@'))
        return id;
    return 0;
  }
  return 0;
}

int TDataModule1::ScaleFontSize(int size, int pixelsPerInch) {
  // Avoids a division by zero or a negative size when the resolution is unknown.
  if (pixelsPerInch <= 0) return size;
  // Size 10 at 120 pixels per inch gives 8; size 5 at 192 gives 2.5, which rounds to the even 2.
  return static_cast<int>(platform::DelphiRound(size * 96.0 / pixelsPerInch));
}

}  // namespace foundation
