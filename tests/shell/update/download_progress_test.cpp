/*
 * Pins the Spanish progress line of a download, with its estimate of the time left, and the comma
 * decimals it shows.
 */
#include "shell/update/download_progress.h"

#include <gtest/gtest.h>

#include "foundation/lang/decimal_text.h"

namespace shell {
namespace {

TEST(DownloadProgressTest, Texts) {
  struct Case {
    int64_t position, maximum;
    double seconds;
    const char* label;
  };
  // The time left is the remaining bytes at the average speed so far: 5120 MB in 5120 seconds
  // leaves 1024 MB, or 17 minutes 4 seconds. With no time elapsed or nothing read there is no
  // speed, and the estimate stays blank.
  const Case cases[] = {
      {1536 * 1024, 3072 * 1024, 0.0, "(1,50 de 3,00 MB descargados)   Quedan "},
      {1536 * 1024, 3072 * 1024, 2.0,
       "(1,50 de 3,00 MB descargados)   Quedan  0: h.  0: min.  2 sec."},
      {1024 * 1024, 3600LL * 1024 * 1024 + 1024 * 1024, 1.0,
       "(1,00 de 3601,00 MB descargados)   Quedan  1: h.  0: min.  0 sec."},
      {0, 1024, 5.0, "(0,00 de 0,00 MB descargados)   Quedan "},
      {5LL << 30, 6LL << 30, 5120.0,
       "(5120,00 de 6144,00 MB descargados)   Quedan  0: h. 17: min.  4 sec."},
      {3072 * 1024, 3072 * 1024, 2.0, "Finalizando descarga..."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TDownloadProgress::Label(c.position, c.maximum, c.seconds), c.label)
        << c.position << "/" << c.maximum;
}

TEST(DecimalTextTest, TheWindowsWriteAComma) {
  // 0.004 rounds down to two zeros.
  const std::pair<double, const char*> cases[] = {
      {1.5, "1,50"}, {0.25, "0,25"}, {3601.0, "3601,00"}, {0.004, "0,00"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(foundation::DecimalText(value, 2), text);
}

}  // namespace
}  // namespace shell
