/*
 * Checks the text shown for a picture: name, dimensions, date, size and, when known, camera. The
 * first test feeds fixed facts to PhotoHintText so that the whole text can be compared. The second
 * goes through PhotoHint with a real file and compares only the parts it controls.
 */
#include "sources/explorer/photo_hint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sources/sources_test_support.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

TEST(PhotoHintTest, ShowsDimensionsDateSizeAndCamera) {
  const platform::TDateTime date = platform::EncodeDateTime({2010, 8, 12, 18, 3, 11, 0});
  struct Case {
    const char* name;
    TPhotoFacts facts;
    std::string expected;
  };
  // 3690987 / 1048576 rounds to 3.52, written with a decimal comma. An empty camera drops its line
  // together with the line break before it.
  const Case cases[] = {
      {"with a camera",
       {"IMG_0001.JPG", 4000, 3000, date, 3690987, "Canon EOS 5D"},
       "IMG_0001.JPG\r\nDimensiones: 4000 x 3000 pixels\r\nFecha: 12/08/2010 18:03:11\r\n"
       "Tamaño: 3,52 MB\r\nModelo de cámara: Canon EOS 5D"},
      {"without a camera",
       {"a.tif", 10, 20, date, 512 * 1024, ""},
       "a.tif\r\nDimensiones: 10 x 20 pixels\r\nFecha: 12/08/2010 18:03:11\r\nTamaño: 0,50 MB"},
      {"a date that is none",
       {"b.bmp", 1, 1, std::nan(""), 0, ""},
       "b.bmp\r\nDimensiones: 1 x 1 pixels\r\nFecha: ?\r\nTamaño: 0,00 MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(PhotoHintText(c.facts, {}), c.expected) << c.name;
}

TEST(PhotoHintTest, ReadsTheFileOrGivesItsNameAlone) {
  testsupport::TempDir dir;
  WritePicture(dir / "foto.jpg", 64, 48);
  const std::string hint = PhotoHint((dir / "foto.jpg").string(), {});
  EXPECT_EQ(hint.substr(0, hint.find("\r\n")), "foto.jpg");
  // The test does not fix the date, so the match stops at its label.
  EXPECT_NE(hint.find("\r\nDimensiones: 64 x 48 pixels\r\nFecha: "), std::string::npos) << hint;
  EXPECT_EQ(hint.find("Modelo de cámara"), std::string::npos);
  EXPECT_EQ(PhotoHint((dir / "gone.jpg").string(), {}), "gone.jpg");
}

}  // namespace
}  // namespace sources
