#pragma once

#include <string>

namespace engine {
class IShapeDocument;
class TdtpShape;
}  // namespace engine

namespace editor {

// One undo group on a document, or on the document that holds a shape, closed on every way out
// of the scope; without a document there is nothing to group.
//
//   TUndoGroupScope group(frame, PropertyFrameText("IDS_87"));
//   frame.SetMarc(1, color, width);
class TUndoGroupScope {
 public:
  TUndoGroupScope(engine::IShapeDocument* document, const std::string& caption);
  TUndoGroupScope(const engine::TdtpShape& shape, const std::string& caption);
  // A failure to close while an exception leaves the scope is dropped: that one is reported.
  ~TUndoGroupScope() noexcept(false);
  TUndoGroupScope(const TUndoGroupScope&) = delete;
  TUndoGroupScope& operator=(const TUndoGroupScope&) = delete;

 private:
  engine::IShapeDocument* FDocument;
  int FUncaught;
};

}  // namespace editor
