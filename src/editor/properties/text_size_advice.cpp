/*
 * Builds the fixed Spanish advice on font sizes, joining a constant table of lines with LF into
 * one new string on each call.
 */
#include "editor/properties/text_size_advice.h"

#include <array>

namespace editor {

std::string TextSizeAdviceText() {
  // Lines with a trailing blank go on in the next one.
  static constexpr std::array<const char*, 17> kLines = {
      "",
      "Para que tus textos no se vean desproporcionados, te ",
      "aconsejamos que utilices los siguientes valores:",
      "",
      "De 10 a 14 puntos para textos de pie de foto y comentarios",
      "De 14 a 18 puntos para destacados",
      "De 18 a 24 puntos para títulos",
      "",
      "Utiliza la herramienta de zoom, en la pestaña Visualizar, para ",
      "trabajar más cómodamente con textos de tamaño pequeño.",
      "",
      "Utiliza el previsualizador para ver la proporcionalidad de tus ",
      "textos.",
      "",
      "Evita colocar textos en la región del pliegue y fuera de los ",
      "márgenes de seguridad, ya que podrían presentar dificultad ",
      "para leerse o, incluso, quedar recortados.",
  };
  std::string text;
  for (size_t i = 0; i < kLines.size(); ++i) {
    // The break goes before each entry but the first, so 17 entries give 16 breaks and none at the
    // end; the empty first entry makes the text open with a break.
    if (i > 0) text += '\n';
    text += kLines[i];
  }
  return text;
}

}  // namespace editor
