/*
 * Looks up a text of the editor window by its key in one built-in table of Spanish texts, in the
 * language that TDataModule1 names at the time of the call.
 */
#include "editor/view/editor_window_texts.h"

#include "foundation/lang/translator.h"
#include "foundation/settings/data_module.h"

namespace editor {

std::string EditorWindowText(std::string_view key) {
  // The table is built once, at the first call. IDS_216, IDS_217, IDS_219 and IDS_220 end in an
  // open quote or bracket on purpose: TEditCommands adds the step's name and the closing sign, so
  // a translation must keep that ending.
  static const foundation::TTranslator texts("TFormDocHE2",
                                             {
                                                 {"IDS_162", "Nuevos textos y casillas"},
                                                 {"IDS_163", "Nuevos textos"},
                                                 {"IDS_216", "Deshacer acción \""},
                                                 {"IDS_217", "Deshacer ("},
                                                 {"IDS_218", "Deshacer"},
                                                 {"IDS_219", "Rehacer acción \""},
                                                 {"IDS_220", "Rehacer ("},
                                                 {"IDS_221", "Rehacer"},
                                                 {"IDS_222", "Quitar borde"},
                                                 {"IDS_223", "Añadir borde"},
                                                 {"IDS_224", "Quitar sombra"},
                                                 {"IDS_225", "Añadir sombra"},
                                                 {"IDS_226", "Desbloquear posición"},
                                                 {"IDS_227", "Bloquear posición"},
                                                 {"IDS_229", "Eliminar Marco"},
                                                 {"IDS_230", "Eliminar Máscara"},
                                             });
  // The language is set on a copy, since the shared table is const. As it is read at each call, a
  // change of language shows from the next lookup on.
  foundation::TTranslator active = texts;
  active.SetActiveLanguage(foundation::TDataModule1::GetInstance().LangIndex);
  return active.GetText(key);
}

}  // namespace editor
