#pragma once

#include <string>

namespace editor {

// The older wizard's question before filling an album that has fewer chosen photos than pages.
class TShortageQuestion {
 public:
  static constexpr const char* kNotEnough = "No hay suficientes imágenes para llenar el álbum.";
  static constexpr const char* kBlankPages = "Las últimas páginas quedaran en blanco";
  static constexpr const char* kFewerPages = "Te recomendamos que reduzcas el número de páginas.";
  static constexpr const char* kGoOn = "¿Continuar?";

  // Asked when the photos leave pages without one, and there are photos at all.
  static bool Needed(int photos, int pages);
  // Fewer pages are recommended unless the smallest page count is already selected.
  static std::string Text(bool smallestSelected);
};

}  // namespace editor
