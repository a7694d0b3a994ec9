// Typing into a memo edited in place: every keystroke rebuilds the wrapped spans and the caret
// positions. The goal is a cost linear in the text's length, a few milliseconds at 2000
// characters; the ratio compares 2000 characters with 1000. The polygon memo (speech bubbles,
// album texts) is typed into in a narrow box, where every line is cut: under a millisecond a
// keystroke at 4000 characters, its ratio comparing 4000 characters with 2000.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>

#include "engine/fonts/dtp_font_manager.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/shape_document.h"
#include "engine/text/dtp_memo_shape.h"
#include "engine/text/dtp_polygon_memo.h"
#include "ratio.h"

namespace {

using namespace engine;

// Just enough of a document for an in-place edit: it names the edited shape and ends its edit.
class EditingDocument : public IShapeDocument {
 public:
  void BeginUndo(const std::string&) override {}
  void EndUndo() override {}
  void DisableUndo() override {}
  void EnableUndo() override {}
  bool UndoEnabled() const override { return false; }
  bool IsUndoing() const override { return false; }
  void AddUndo(std::unique_ptr<TdtpCommand>) override {}
  void AddRedo(std::unique_ptr<TdtpCommand>) override {}
  int32_t NextShapeNumber() override { return 1; }
  void ShapeChanged(TdtpShape*) override {}
  void SelectionChanged() override {}
  void ShapeRemoved(TdtpShape*) override {}
  void InvalidateShape(TdtpShape*) override {}
  void SetModified(bool) override {}
  bool IsLoading() const override { return false; }
  void DoLoadError(TdtpShape*, const std::string&) override {}
  TzsStorage* Storage() const override { return nullptr; }
  void ShapeSaveAdditionalInfo(TdtpShape*, pugi::xml_node) override {}
  void ShapeLoadAdditionalInfo(TdtpShape*, pugi::xml_node) override {}
  std::unique_ptr<TdtpHandlePainter> CreateHandlePainter(TdtpShape*) override { return nullptr; }
  platform::TColor HandleColor() const override { return 0; }
  platform::TColor HandleEdgeColor() const override { return 0; }
  platform::TFloatPoint DocToClient(platform::TFloatPoint p) const override { return p; }
  platform::TFloatPoint ClientToDoc(platform::TFloatPoint p) const override { return p; }
  int GetHitOffsetCount() const override { return 1; }
  platform::TPoint GetHitOffset(int) const override { return {}; }
  const TdtpShape* EditedShape() const override { return Edited; }
  bool ShowHint() const override { return false; }
  float StepAngle() const override { return 0; }
  void EndShapeEdit(bool accept) override {
    if (Edited) Edited->EndEdit(accept ? 1 : 0);
    Edited = nullptr;
  }

  TdtpShape* Edited = nullptr;
};

// The editing document with a font manager that finds DejaVu Sans, for the polygon memo.
class FontEditingDocument : public EditingDocument {
 public:
  FontEditingDocument() {
    glyphs->SetLocator([](const std::string&, TFontStyles) {
      return std::optional<TFontLocation>(
          TFontLocation{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    });
  }
  TdtpFontManager* FontManager() override { return &fonts; }

  std::shared_ptr<TGlyphEngine> glyphs = std::make_shared<TGlyphEngine>();
  TdtpFontManager fonts{glyphs};
};

std::string Prose(size_t length) {
  const std::string words = "the quick brown fox jumps over a lazy dog and keeps on running ";
  std::string text;
  while (text.size() < length) text += words;
  text.resize(length);
  return text;
}

// Edits at the end of the text: a letter typed and taken back.
void TypeAtTheEnd(benchmark::State& state, TdtpMemoShape& memo, EditingDocument& document,
                  float width) {
  memo.SetAutoSize(false);
  memo.SetDocBounds(0, 0, width, 200);
  memo.SetFontHeight(4);
  memo.SetWordWrap(true);
  memo.SetText(Prose(static_cast<size_t>(state.range(0))));
  memo.SetDocument(&document);
  document.Edited = &memo;
  memo.BeginEdit();
  memo.KeyDown(vkEnd, ssCtrl);
  for (auto _ : state) {
    memo.KeyPress(U'x');
    memo.KeyDown(vkBack, 0);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  document.EndShapeEdit(true);
}

void BM_MemoTyping(benchmark::State& state) {
  EditingDocument document;
  TdtpMemoShape memo;
  TypeAtTheEnd(state, memo, document, 120);
}
BENCHMARK(BM_MemoTyping)->Arg(1000)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

PB_RATIO(memo_typing_linear, "BM_MemoTyping/2000", "BM_MemoTyping/1000", 2.5);

void BM_PolygonMemoTyping(benchmark::State& state) {
  FontEditingDocument document;
  TdtpPolygonMemo memo;
  memo.SetFontName("DejaVu Sans");
  TypeAtTheEnd(state, memo, document, 5);
}
BENCHMARK(BM_PolygonMemoTyping)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

PB_RATIO(polygon_memo_typing_linear, "BM_PolygonMemoTyping/4000", "BM_PolygonMemoTyping/2000", 2.5);

}  // namespace
