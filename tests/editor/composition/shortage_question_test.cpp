/*
 * Checks when the question about too few photos for the pages is asked, and its two wordings.
 */
#include "editor/composition/shortage_question.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

TEST(ShortageQuestion, AskedOnlyWhenSomePagesGetNoPhoto) {
  struct Case {
    int photos, pages;
    bool asked;
  };
  // Equal counts do not ask, and neither does a choice of no photos, although 0 is below 10.
  const Case cases[] = {
      {7, 10, true}, {1, 40, true}, {10, 10, false}, {23, 10, false}, {0, 10, false}};
  for (const Case& c : cases)
    EXPECT_EQ(TShortageQuestion::Needed(c.photos, c.pages), c.asked)
        << c.photos << " photos on " << c.pages << " pages";
}

TEST(ShortageQuestion, RecommendsFewerPagesUnlessTheSmallestCountIsChosen) {
  EXPECT_EQ(TShortageQuestion::Text(false),
            "No hay suficientes imágenes para llenar el álbum.\n"
            "Te recomendamos que reduzcas el número de páginas.\n¿Continuar?");
  // Here the advice to cut pages gives way to a warning about blank ones.
  EXPECT_EQ(TShortageQuestion::Text(true),
            "No hay suficientes imágenes para llenar el álbum.\n"
            "Las últimas páginas quedaran en blanco\n¿Continuar?");
}

}  // namespace
}  // namespace editor
