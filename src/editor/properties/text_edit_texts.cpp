/*
 * Looks up a panel text by its key in the user's language. The table of Spanish texts is built
 * once and stays constant, while each call copies it, sets the language on the copy and asks the
 * copy for the text.
 */
#include "editor/properties/text_edit_texts.h"

#include "foundation/lang/translator.h"
#include "foundation/settings/data_module.h"

namespace editor {

std::string TextEditText(std::string_view key) {
  // Built on the first call and reused afterwards. The keys must match the literals that the
  // commands pass: SetFontSize passes IDS_115, whose entry here is "Tamaño fuente", and that
  // becomes the caption of its undo step.
  static const foundation::TTranslator kTexts(
      "TFrameBitmapHE", {
                            {"IDS_112", "Elegir fuente"},
                            {"IDS_115", "Tamaño fuente"},
                            {"IDS_118", "Salto linea"},
                            {"IDS_121", "Letra negrita"},
                            {"IDS_122", "Sombra letra"},
                            {"IDS_125", "Letra cursiva"},
                            {"IDS_128", "Letra subrayada"},
                            {"IDS_129", "Alineación izquierda"},
                            {"IDS_130", "Alineación centro"},
                            {"IDS_131", "Alineación derecha"},
                            {"IDS_132", "Alineación superior"},
                            {"IDS_134", "Alineación inferior"},
                            {"IDS_135", "Texto"},
                            {"IDS_137", "Introducir texto"},
                            {"IDS_151", "Deformación fuente"},
                            {"IDS_152", "Curvatura fuente"},
                            {"IDS_153", "Desp. horz. fuente"},
                            {"IDS_154", "Desp. vert. fuente"},
                            {"IDS_160", "MBubble:"},
                            {"IDS_166", "Color fondo burbuja"},
                            {"IDS_167", "Color marco burbuja"},
                            {"IDS_168", "Color fuente"},
                            {"IDS_186", "Ha sido imposible iniciar el corrector ortográfico: "},
                        });
  // The language goes into a copy so that the shared table stays as built. LangIndex is read on
  // each call, so a language changed while the program runs counts from the next lookup.
  foundation::TTranslator texts = kTexts;
  texts.SetActiveLanguage(foundation::TDataModule1::GetInstance().LangIndex);
  return texts.GetText(key);
}

}  // namespace editor
