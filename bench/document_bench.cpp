#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/document/dtp_document.h"
#include "engine/engine_init.h"
#include "ratio.h"

namespace {

using engine::TdtpDocument;

// A document of pages each holding a few shapes, saved once into its archive.
std::unique_ptr<TdtpDocument> SavedDocument(int pages) {
  engine::InitEngine();
  auto document = std::make_unique<TdtpDocument>();
  while (document->GetPageCount() < pages) document->AddPage(nullptr);
  for (int i = 0; i < pages; ++i)
    for (int k = 0; k < 5; ++k) {
      auto shape = std::make_unique<engine::TdtpShape>();
      shape->SetDocBounds(10.0f + 20 * k, 10, 15, 15);
      document->GetPages(i)->AddShape(std::move(shape));
    }
  document->SaveToArchive();
  return document;
}

// One shape of one page changes, then the document is saved: the cost of the changed page alone.
void SaveAfterOneChange(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  std::unique_ptr<TdtpDocument> document = SavedDocument(pages);
  engine::TdtpShape* shape = document->GetPages(pages / 2)->GetShapes(0);
  float left = 10;
  for (auto _ : state) {
    left = left == 10 ? 11 : 10;
    shape->SetDocLeft(left);
    document->SaveToArchive();
  }
}
BENCHMARK(SaveAfterOneChange)
    ->Name("BM_DocumentSaveOneChange")
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

PB_RATIO(document_save_100_vs_1, "BM_DocumentSaveOneChange/100", "BM_DocumentSaveOneChange/1", 1.5);

// A drag records a new position on every mouse move, into an undo list of the given length.
void AddUndoDuringDrag(benchmark::State& state) {
  TdtpDocument document;
  for (int64_t i = 0; i < state.range(0); ++i)
    document.AddUndo(
        std::make_unique<engine::TdtpCommand>(engine::ckProperty, "DocTop", std::to_string(i), 1));
  int value = 0;
  for (auto _ : state)
    document.AddUndo(std::make_unique<engine::TdtpCommand>(engine::ckProperty, "DocLeft",
                                                           std::to_string(++value), 2));
  state.counters["commands"] = document.GetUndoCount();
}
BENCHMARK(AddUndoDuringDrag)->Name("BM_AddUndoDrag")->Arg(1000)->Arg(300000);

PB_RATIO(add_undo_constant_time, "BM_AddUndoDrag/300000", "BM_AddUndoDrag/1000", 1.5);

}  // namespace
