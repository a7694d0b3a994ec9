// TDocument: copy, cut and paste through the copy/paste manager, undo and redo, the archive and
// the Delete key.
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "foundation/util/ccp_manager.h"

namespace album {

// The manager is one shared instance, so its former items are dropped first, even when the
// selection turns out to be empty. Selected shapes that do not implement ICCPItem are left out
// without notice.
void TDocument::CopySelection() {
  if (!FUseCopyPasteManager) return;
  foundation::TCCPManager& manager = foundation::TCCPManager::GetInstance();
  manager.Clear();
  for (int i = 0; i < GetSelectedCount(); ++i)
    if (auto* item = dynamic_cast<foundation::ICCPItem*>(GetSelectedShape(i)))
      manager.Items.push_back(item);
  manager.Copy();
}

// Gathers the same shapes as CopySelection but from the last selected to the first, so the manager
// receives them in reverse order.
void TDocument::CutSelection() {
  if (!FUseCopyPasteManager) return;
  foundation::TCCPManager& manager = foundation::TCCPManager::GetInstance();
  manager.Clear();
  for (int i = GetSelectedCount() - 1; i >= 0; --i)
    if (auto* item = dynamic_cast<foundation::ICCPItem*>(GetSelectedShape(i)))
      manager.Items.push_back(item);
  manager.Cut();
}

// This document is handed over as the target. Without the manager the call does nothing, like copy
// and cut.
void TDocument::Paste() {
  if (FUseCopyPasteManager) foundation::TCCPManager::GetInstance().Paste(*this);
}

void TDocument::LoadFromFile(const std::filesystem::path& fileName) {
  engine::TdtpDocument::LoadFromFile(fileName);
  // Set after the engine has finished, so an exception while loading leaves both the flag and the
  // name as they were. The name holds the whole path.
  FLoaded = true;
  FDefName = fileName.string();
}

void TDocument::SaveToFile(const std::filesystem::path& fileName) {
  engine::TdtpDocument::SaveToFile(fileName);
  // The name changes only once the engine has saved without an exception.
  FDefName = fileName.string();
}

void TDocument::Undo() {
  {
    // The inner block ends the scope object before UndoChanged runs, so listeners are told outside
    // the busy phase.
    TSwitchScope busy([this](bool v) { FUndoRedoBusy = v; }, FUndoRedoBusy, true);
    engine::TdtpDocument::Undo();
  }
  UndoChanged();
}

void TDocument::Redo() {
  TSwitchScope busy([this](bool v) { FUndoRedoBusy = v; }, FUndoRedoBusy, true);
  engine::TdtpDocument::Redo();
}

// Listeners are told after the engine has the command, so a handler that asks for GetUndoCaption
// gets the state that includes it. AddRedo and ClearUndo keep the same order.
void TDocument::AddUndo(std::unique_ptr<engine::TdtpCommand> command) {
  engine::TdtpDocument::AddUndo(std::move(command));
  UndoChanged();
}

void TDocument::AddRedo(std::unique_ptr<engine::TdtpCommand> command) {
  engine::TdtpDocument::AddRedo(std::move(command));
  UndoChanged();
}

void TDocument::ClearUndo() {
  engine::TdtpDocument::ClearUndo();
  UndoChanged();
}

void TDocument::UndoChanged() {
  if (OnUndoChanged) OnUndoChanged(this, 0);
}

// The newest command is the last in the list. An empty list asks for index -1 and relies on a null
// answer, which becomes an empty caption; GetRedoCaption works the same way.
std::string TDocument::GetUndoCaption() const {
  const engine::TdtpCommand* command = GetUndoCommand(GetUndoCount() - 1);
  return command ? command->Caption : std::string();
}

std::string TDocument::GetRedoCaption() const {
  const engine::TdtpCommand* command = GetRedoCommand(GetRedoCount() - 1);
  return command ? command->Caption : std::string();
}

void TDocument::KeyDown(uint16_t& key, engine::TShiftState shift) {
  // Delete edits a selected text; other shapes are deleted only where the editor allows it.
  if (key == kDeleteKey && !FDeleteKeyEnabled &&
      !(GetSelectedCount() == 1 && IsEngineTextShape(*GetSelectedShape(0))))
    return;
  engine::TdtpDocument::KeyDown(key, shift);
}

}  // namespace album
