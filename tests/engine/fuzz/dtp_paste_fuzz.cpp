#include <map>
#include <memory>
#include <string>
#include <utility>

#include "document_fuzz.h"
#include "engine/document/dtp_document.h"
#include "engine/engine_init.h"
#include "engine/shapes/dtp_bitmap_shape.h"
#include "engine/storage/shape_string.h"
#include "engine/text/text_clipboard.h"
#include "fuzz_reader.h"
#include "platform/base64.h"
#include "platform/memory_stream.h"

namespace {

using documentfuzz::Require;
using Streams = std::map<std::string, std::string>;

Streams ReadStreams(engine::TzsStorage& archive) {
  Streams streams;
  for (int i = 0; i < archive.GetStreamCount(); ++i) {
    const std::string name = archive.GetStreamName(i);
    platform::TMemoryStream stream;
    archive.ReadStream(name, stream);
    streams[name] = std::string(stream.Bytes().begin(), stream.Bytes().end());
  }
  return streams;
}

// The system copy buffer, holding the fuzz input.
class TFuzzClipboard : public engine::ITextClipboard {
 public:
  explicit TFuzzClipboard(std::string text) : FText(std::move(text)) {
    engine::SetTextClipboard(this);
  }
  ~TFuzzClipboard() override { engine::SetTextClipboard(nullptr); }
  std::string GetText() override { return FText; }
  void SetText(const std::string& text) override { FText = text; }

 private:
  std::string FText;
};

// A saved one-page document holding a selected picture kept in the archive; small, so that
// each run's thumbnails cost little.
void Prepare(engine::TdtpDocument& document) {
  document.GetPages(0)->SetPageWidth(40);
  document.GetPages(0)->SetPageHeight(30);
  auto picture = std::make_unique<engine::TdtpBitmapShape>();
  engine::TdtpBitmapShape& shape = *picture;
  document.AddShape(std::move(picture));
  platform::TBitmap32 pixels(4, 4);
  pixels.Clear(0xFF3060A0);
  shape.Picture().LoadFromBitmap(&pixels, ".png");
  shape.SetStorageMode(static_cast<int>(engine::TdtpResourceStorage::rsArchive));
  shape.SetSelected(true);
  document.SaveToArchive();
}

// What a paste must keep: every stream and the shape that were there before it.
void RequireIntact(engine::TdtpDocument& document, const Streams& before, engine::TdtpShape* shape,
                   const std::string& package) {
  const Streams after = ReadStreams(*document.Storage());
  for (const auto& [name, bytes] : before) {
    const auto found = after.find(name);
    Require(found != after.end() && found->second == bytes, "a stream of the document changed");
  }
  Require(document.GetPageCount() == 1, "the page count changed");
  Require(document.GetShapeCount() >= 1 && document.GetShapes(0) == shape, "the shape went");
  Require(engine::ShapeToString(*shape) == package, "the shape changed");
}

// A document that took a paste saves and opens again with the same shapes.
void RequireReopens(engine::TdtpDocument& document) {
  platform::TMemoryStream saved;
  document.SaveToStream(saved);
  saved.SetPosition(0);
  engine::TdtpDocument reopened;
  reopened.LoadFromStream(saved);
  Require(reopened.GetShapeCount() == document.GetShapeCount(), "pasted shapes did not reopen");
}

// An input that is not XML is a class name, a line break and a shape's package: wrapped in a
// "Selection" text here, so mutations reach the package reader past the Base64 check.
std::string SelectionText(const std::string& input) {
  if (input.starts_with('<')) return input;
  const size_t end = input.find('\n');
  if (end == std::string::npos) return input;
  return "<Selection><shape><ClassName>" + input.substr(0, end) + "</ClassName>" +
         platform::Base64Encode(input.substr(end + 1)) + "</shape></Selection>";
}

}  // namespace

// Pastes the bytes as a "Selection" text from the system copy buffer: only engine errors may
// come out, nothing of the document may be lost or overwritten, and what was pasted undoes,
// redoes and saves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::InitEngine();
  engine::TdtpDocument document;
  Prepare(document);
  const Streams before = ReadStreams(*document.Storage());
  engine::TdtpShape* shape = document.GetShapes(0);
  const std::string package = engine::ShapeToString(*shape);
  TFuzzClipboard clipboard(SelectionText(std::string(reinterpret_cast<const char*>(data), size)));
  document.SetUseNorvik(true);
  try {
    document.Paste();
  } catch (const std::runtime_error& error) {
    documentfuzz::RequireEngineError(error);
    Require(document.GetShapeCount() == 1, "a refused paste added shapes");
  }
  RequireIntact(document, before, shape, package);
  const int count = document.GetShapeCount();
  if (count == 1) return 0;
  document.Undo();
  Require(document.GetShapeCount() == 1, "undo left pasted shapes");
  RequireIntact(document, before, shape, package);
  document.Redo();
  Require(document.GetShapeCount() == count, "redo lost pasted shapes");
  RequireReopens(document);
  return 0;
}
