#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_process.h"
#include "platform/ui/web_module_loader.h"
#include "ratio.h"
#include "shell/ui/manual/wnd_view_manual.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Qt PDF needs an application object; the benchmarks have no window system. It lives until the
// process ends: destroyed among the statics at exit it would outlive Qt's own.
void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "pb_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

// A manual's page: a heading, sixty lines of text, framed boxes and a photo.
struct TManualFile {
  testsupport::TempDir folder;
  fs::path file = folder / "manual.pdf";

  TManualFile() {
    EnsureApplication();
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Bold));
    painter.drawText(40, 50, QStringLiteral("Manual de usuario"));
    painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 8));
    for (int line = 0; line < 60; ++line)
      painter.drawText(40, 80 + line * 11,
                       QStringLiteral("%1. Arrastre las fotos sobre las páginas del álbum y "
                                      "ajuste su encuadre con la rueda del ratón.")
                           .arg(line + 1));
    for (int box = 0; box < 6; ++box) {
      painter.setPen(QPen(QColor(40 * box, 90, 160), 2));
      painter.setBrush(QColor(200, 220 - 20 * box, 240));
      painter.drawRoundedRect(QRectF(40 + box * 85, 760, 75, 50), 8, 8);
    }
    QImage photo(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
      for (int x = 0; x < photo.width(); ++x)
        photo.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    painter.drawImage(QRectF(340, 560, 220, 165), photo);
  }
};

TManualFile& Manual() {
  static TManualFile manual;
  return manual;
}

// What the viewer does to show a manual's page: open the file, render the page at 96 dpi.
void BM_ManualPageAt96Dpi(benchmark::State& state) {
  const TManualFile& manual = Manual();
  for (auto _ : state) {
    const std::unique_ptr<platform::IPdfDocument> document =
        platform::TWebModuleLoader::Get().NewPdfDocument();
    document->Load(QString::fromStdString(manual.file.string()));
    const QImage page = shell::TWNDViewManual::RenderPage(*document, 1, 96);
    benchmark::DoNotOptimize(page.constBits());
  }
}
BENCHMARK(BM_ManualPageAt96Dpi)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same page through poppler's pdftoppm, into a PPM file.
void BM_PdftoppmPageAt96Dpi(benchmark::State& state) {
  const TManualFile& manual = Manual();
  const std::string input = manual.file.string();
  const std::string output = (manual.folder / "page").string();
  const std::vector<std::string> args = {"pdftoppm", "-r", "96",  "-f",  "1",
                                         "-l",       "1",  input, output};
  for (auto _ : state) {
    if (!bench::RunProcess(args)) {
      state.SkipWithError("pdftoppm did not run");
      break;
    }
  }
}
BENCHMARK(BM_PdftoppmPageAt96Dpi)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

PB_RATIO(manual_page_vs_pdftoppm, "BM_ManualPageAt96Dpi/real_time",
         "BM_PdftoppmPageAt96Dpi/real_time", 2.0);
