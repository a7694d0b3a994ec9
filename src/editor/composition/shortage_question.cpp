/*
 * Decides whether the photos are too few for the pages and builds the three-line question.
 */
#include "editor/composition/shortage_question.h"

namespace editor {

bool TShortageQuestion::Needed(int photos, int pages) {
  const float average = static_cast<float>(photos) / static_cast<float>(pages);
  // 12 photos on 20 pages give 0.6, so the answer is true; 0 photos give false.
  return average > 0 && average < 1;
}

std::string TShortageQuestion::Text(bool smallestSelected) {
  return std::string(kNotEnough) + "\n" + (smallestSelected ? kBlankPages : kFewerPages) + "\n" +
         kGoOn;
}

}  // namespace editor
