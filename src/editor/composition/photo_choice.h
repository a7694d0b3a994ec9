#pragma once

#include <string>
#include <vector>

#include "editor/composition/composition_counts.h"

namespace editor {

// What the photos step does with the picker's tiles and the list of chosen photos, and the
// counters it shows; the window makes and frees the tiles that show them.
class TPhotoChoice {
 public:
  static constexpr const char* kSelectedOf = " imágenes seleccionadas de ";                // IDS_26
  static constexpr const char* kAdded = " imágenes añadidas";                              // IDS_25
  static constexpr const char* kFeatured = " imágenes marcadas como destacadas";           // IDS_27
  static constexpr const char* kNoneLeft = "No quedan imágenes libres por seleccionar";    // IDS_23
  static constexpr const char* kSelectFirst = "Seleccione primero las imágenes a añadir";  // IDS_24
  static constexpr const char* kOneOnly = "No se pueden seleccionar más de 1 imagen";
  static constexpr const char* kSelectOneFirst = "Seleccione primero la imagen a añadir";

  static std::string SelectedText(int selected, int total);
  static std::string AddedText(int count) { return std::to_string(count) + kAdded; }
  static std::string FeaturedText(const TChosenPhotos& photos);

  // How many of the tiles are selected.
  static int CountSelected(const std::vector<TTilePhoto*>& tiles);
  // Selects every readable tile; false when none could be selected.
  static bool SelectAll(const std::vector<TTilePhoto*>& tiles);
  static void DeselectAll(const std::vector<TTilePhoto*>& tiles);
  static void InvertSelection(const std::vector<TTilePhoto*>& tiles);

  // "Añadir >": every selected tile is deselected and its photo appended with its turn, once
  // per path; Photos holds the new ones in the picker's order.
  struct TAdded {
    bool AnySelected = false;
    std::vector<TChosenPhoto*> Photos;
  };
  static TAdded AddSelected(const std::vector<TTilePhoto*>& picker, TChosenPhotos& chosen);
  // The older wizard's "Añadir imagen a la tapa" / "a la contratapa": exactly one selected tile
  // takes the side's place among the cover photos.
  enum class TCoverAdd { Added, NoneSelected, TooMany };
  static TCoverAdd AddCover(const std::vector<TTilePhoto*>& picker, TChosenPhotos& covers,
                            bool backCover);
  // "< Quitar": the selected chosen photos go, the others keep their order.
  static void RemoveSelected(TChosenPhotos& chosen);
  static bool AnySelected(const TChosenPhotos& chosen);
};

}  // namespace editor
