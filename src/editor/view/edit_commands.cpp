/*
 * Plays one undo or redo step of the document and then brings the window up to date. Play keeps
 * the hourglass on throughout, runs the step in an undo group, and then hands out new captions,
 * loads the first selected shape and lets events run. A callback that is not set is skipped.
 */
#include "editor/view/edit_commands.h"

#include "album/document/document.h"
#include "editor/properties/undo_group_scope.h"
#include "editor/view/editor_window_texts.h"

namespace editor {

void TEditCommands::Undo() {
  // The caption is read before the step runs, while that step is still the next one to undo.
  if (Ready()) Play(FDocument->GetUndoCaption(), [this] { FDocument->Undo(); });
}

void TEditCommands::Redo() {
  if (Ready()) Play(FDocument->GetRedoCaption(), [this] { FDocument->Redo(); });
}

// Another command holding the document (and the hourglass) makes the click do nothing.
bool TEditCommands::Ready() const {
  if (!FDocument) throw EEditCommand("Fdocument not set");
  return !FDocument->IsBusy();
}

void TEditCommands::Hourglass(bool on) const {
  if (OnHourglass) OnHourglass(on);
}

template <class F>
void TEditCommands::Play(const std::string& caption, F&& play) {
  Hourglass(true);
  // The destructor takes the hourglass off when Play ends, also when the step or a callback
  // throws.
  struct TCursorBack {
    const TEditCommands& Commands;
    ~TCursorBack() { Commands.Hourglass(false); }
  } cursorBack{*this};
  {
    // The group closes with this inner block, so the captions below are read from the finished
    // lists.
    TUndoGroupScope group(FDocument, caption);
    play();
  }
  UpdateUndoCaptions();
  if (OnLoadShape)
    OnLoadShape(FDocument->GetSelectedCount() > 0 ? FDocument->GetSelectedShape(0) : nullptr);
  if (OnProcessMessages) OnProcessMessages();
}

namespace {

// One list's button hint and menu caption: the step's name, or the plain caption.
void StepTexts(int count, const std::string& step, const char* hintKey, const char* menuKey,
               const char* plainKey, bool& enabled, std::string& hint, std::string& menu) {
  enabled = count > 0;
  // The looked-up texts end in an open quote or bracket that is closed here: step "Mover" gives
  // the menu text "Deshacer (Mover)". With no steps the hint is empty.
  hint = enabled ? EditorWindowText(hintKey) + step + "\"" : std::string();
  menu = enabled ? EditorWindowText(menuKey) + step + ")" : EditorWindowText(plainKey);
}

}  // namespace

TUndoCaptions TEditCommands::Captions() const {
  TUndoCaptions c;
  const int undo = FDocument ? FDocument->GetUndoCount() : 0;
  const int redo = FDocument ? FDocument->GetRedoCount() : 0;
  StepTexts(undo, undo ? FDocument->GetUndoCaption() : "", "IDS_216", "IDS_217", "IDS_218",
            c.UndoEnabled, c.UndoHint, c.UndoMenu);
  StepTexts(redo, redo ? FDocument->GetRedoCaption() : "", "IDS_219", "IDS_220", "IDS_221",
            c.RedoEnabled, c.RedoHint, c.RedoMenu);
  return c;
}

void TEditCommands::UpdateUndoCaptions() const {
  if (OnCaptions) OnCaptions(Captions());
}

}  // namespace editor
