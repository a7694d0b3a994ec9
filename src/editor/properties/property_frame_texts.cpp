/*
 * Looks up one of the frame's texts by its key in a built-in Spanish table, in the language the
 * data module holds at the time of the call.
 */
#include "editor/properties/property_frame_texts.h"

#include "foundation/lang/translator.h"
#include "foundation/settings/data_module.h"

namespace editor {

std::string PropertyFrameText(std::string_view key) {
  static const foundation::TTranslator texts("TFrameBitmapHE",
                                             {
                                                 {"IDS_47", "Ninguno"},
                                                 {"IDS_87", "Fijar borde"},
                                                 {"IDS_89", "Fijar sombra"},
                                                 {"IDS_93", "Efecto color"},
                                                 {"IDS_95", "Aplicar automejora"},
                                                 {"IDS_96", "Aplicar difuminado"},
                                                 {"IDS_98", "Aplicar marco a todo"},
                                                 {"IDS_99", "Aplicar marco a página"},
                                                 {"IDS_100", "Actualizando..."},
                                                 {"IDS_102", "Aplicar sombra a todo"},
                                                 {"IDS_103", "Aplicar sombra a página"},
                                                 {"IDS_108", "Aplicar transparencia"},
                                             });
  // The static table is built once, on the first call, and stays const. Each call sets the
  // language on its own copy, so a change of language takes effect at the next call and the shared
  // table is not altered.
  foundation::TTranslator active = texts;
  active.SetActiveLanguage(foundation::TDataModule1::GetInstance().LangIndex);
  return active.GetText(key);
}

}  // namespace editor
