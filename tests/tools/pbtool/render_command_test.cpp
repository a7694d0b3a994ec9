// pbtool render through the program itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/raster/png_helpers.h"
#include "platform/bitmap32.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// LibreOffice Draw's EMF of a cream box with the word "Hola" in blue DejaVu Sans: the text is
// drawn, as the same clip art on an album page draws it.
TEST(PbtoolRender, AMetafilesTextIsDrawn) {
  const testsupport::TempDir dir;
  const fs::path out = dir / "text.png";
  const fs::path emf = fs::path(PB_SOURCE_DIR) / "tests/fixtures/metafile/libreoffice_text.emf";
  const std::string command = "'" PB_PBTOOL_EXECUTABLE "' render '" + emf.string() + "' 4 '" +
                              out.string() + "' --background FFFFFFFF >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  platform::TBitmap32 picture;
  engine::LoadPngFileToBitmap32(picture, out, false);
  ASSERT_EQ(picture.Width(), 228);
  int blue = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const platform::TColor32 c = picture.Pixel(x, y);
      blue += (c & 0xFF) > 200 && (c >> 16 & 0xFF) < 60 && (c >> 8 & 0xFF) < 60;
    }
  EXPECT_GT(blue, 500) << "the word's strokes";
}

}  // namespace
