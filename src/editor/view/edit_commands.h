#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace album {
class TDocument;
}
namespace engine {
class TdtpShape;
}

namespace editor {

// Undo or redo asked of a window without a document.
class EEditCommand : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the undo and redo buttons and menu items show.
struct TUndoCaptions {
  bool UndoEnabled = false;
  std::string UndoHint, UndoMenu;
  bool RedoEnabled = false;
  std::string RedoHint, RedoMenu;
  bool operator==(const TUndoCaptions&) const = default;
};

// The editor window's undo and redo: each plays one step of the document's lists under the
// step's own name, so that the step moved to the other list keeps it, and the buttons then name
// the steps they would undo and redo.
//
//   TEditCommands commands;
//   commands.SetDocument(&album);
//   commands.OnCaptions = [&](const TUndoCaptions& c) { ShowUndoButtons(c); };
//   commands.Undo();
class TEditCommands {
 public:
  void SetDocument(album::TDocument* document) { FDocument = document; }
  album::TDocument* Document() const { return FDocument; }

  // Ignored while the document is busy with another command; raises EEditCommand
  // "Fdocument not set" without a document.
  void Undo();
  void Redo();
  // The captions for the document's lists (none without a document), handed to OnCaptions.
  TUndoCaptions Captions() const;
  void UpdateUndoCaptions() const;

  // The window's part: showing the captions, the hourglass, loading the property editor with
  // the first selected shape (nullptr for none) and letting pending events run.
  std::function<void(const TUndoCaptions& captions)> OnCaptions;
  std::function<void(bool hourglass)> OnHourglass;
  std::function<void(engine::TdtpShape* shape)> OnLoadShape;
  std::function<void()> OnProcessMessages;

 private:
  template <class F>
  void Play(const std::string& caption, F&& play);
  bool Ready() const;
  void Hourglass(bool on) const;

  album::TDocument* FDocument = nullptr;
};

}  // namespace editor
