// TdtpDocument: undo groups, the undo and redo lists and their playback.
#include "engine/document/dtp_document.h"

namespace engine {

void TdtpDocument::BeginUndo(const std::string& caption) {
  // Only the outermost group names the step: with "Paste" opened around "Move", the commands of
  // both carry "Paste".
  if (FUndoGroupDepth == 0) FUndoCaption = caption;
  ++FUndoGroupDepth;
  BeginUpdate();
}

void TdtpDocument::EndUndo() {
  --FUndoGroupDepth;
  if (FUndoGroupDepth == 0) FGroupOpen = false;
  if (FUndoGroupDepth < 0) {
    // Left negative, every later group would record its commands as steps of their own.
    FUndoGroupDepth = 0;
    // The exception skips EndUpdate below, because this call has no BeginUpdate of its own to
    // match.
    FGroupOpen = false;
    throw EDocumentError("EndUndo called more often than BeginUndo");
  }
  EndUpdate();
}

void TdtpDocument::RecordInGroup(TdtpCommand& command) {
  if (FUndoGroupDepth <= 0) return;
  // The first command of a group stays unmarked and the later ones get 1. Playback runs from
  // newest to oldest and stops after an unmarked command, so a group of three plays as 1, 1,
  // unmarked and then ends.
  if (FGroupOpen) command.GroupContinues = 1;
  FGroupOpen = true;
  command.Caption = FUndoCaption;
}

void TdtpDocument::AddUndo(std::unique_ptr<TdtpCommand> command) {
  if (!UndoEnabled() || !command) return;
  RecordInGroup(*command);
  if (FRedoList.empty() && !FUndoList.empty()) {
    const TdtpCommand& last = *FUndoList.back();
    if (command->Kind == ckProperty && last.Kind == ckProperty &&
        command->ShapeNumber == last.ShapeNumber && command->PropertyName == last.PropertyName &&
        command->Value == last.Value)
      return;
  }
  // A new command makes the redo steps obsolete. While Redo plays, the commands it records must
  // leave the list alone, since that is the list being played.
  if (!FRedoing) FRedoList.clear();
  FUndoMemory += command->MemorySize();
  FUndoList.push_back(std::move(command));
  // The oldest commands go first. A command that alone exceeds the limit is removed too, leaving
  // the list empty. The total stays exact only while MemorySize returns for a command what it
  // returned when it was added.
  while (FUndoMemory > kMaxUndoMemory && !FUndoList.empty()) {
    FUndoMemory -= FUndoList.front()->MemorySize();
    FUndoList.pop_front();
  }
}

void TdtpDocument::AddRedo(std::unique_ptr<TdtpCommand> command) {
  // Redo commands are accepted only while Undo plays.
  if (!FUndoing || !command) return;
  command->Caption = FUndoCaption;
  RecordInGroup(*command);
  FRedoList.push_back(std::move(command));
}

// Takes the newest command out of the list and plays it; false when it began its step.
bool TdtpDocument::ReplayNewest(TCommandList& list, bool countsMemory) {
  // The command leaves the list before it runs, because running it may record new commands and so
  // alter the lists.
  std::unique_ptr<TdtpCommand> command = std::move(list.back());
  list.pop_back();
  // Only undo commands are counted in FUndoMemory; AddRedo adds nothing to it, so Redo passes
  // false.
  if (countsMemory) FUndoMemory -= command->MemorySize();
  ExecuteCommand(*command);
  return command->GroupContinues == 1;
}

void TdtpDocument::Undo() {
  CheckNotBusy();
  if (!UndoEnabled()) return;
  DisableUndo();
  // With undo disabled and this flag set, the commands recorded during playback go to the redo
  // list instead of back to the one being played.
  FUndoing = true;
  try {
    TUndoGroup group(*this, "Deshacer");
    while (!FUndoList.empty() && ReplayNewest(FUndoList, true)) {
    }
  } catch (...) {
    // The group has already been destroyed when the handler runs. The flag and the undo switch
    // must be restored before rethrowing, or later edits would still be treated as part of an
    // undo.
    FUndoing = false;
    EnableUndo();
    throw;
  }
  FUndoing = false;
  EnableUndo();
}

void TdtpDocument::Redo() {
  CheckNotBusy();
  if (!UndoEnabled()) return;
  // Undo stays enabled here, unlike in Undo, so that AddUndo can record the replayed commands as a
  // step to undo again.
  FRedoing = true;
  try {
    TUndoGroup group(*this, "Rehacer");
    while (!FRedoList.empty() && ReplayNewest(FRedoList, false)) {
    }
  } catch (...) {
    FRedoing = false;
    throw;
  }
  FRedoing = false;
}

void TdtpDocument::ClearUndo() {
  FUndoList.clear();
  FUndoMemory = 0;
  FRedoList.clear();
}

bool TdtpDocument::ExecuteCommand(TdtpCommand& command) {
  if (command.ShapeNumber == 0) return false;
  // The shapes of the current page are asked first, then the pages in order. The first one that
  // accepts the command ends the search.
  if (TdtpPage* page = GetCurrentPage())
    for (int i = 0; i < page->GetShapeCount(); ++i)
      if (page->GetShapes(i)->ApplyCommand(command)) return true;
  for (const auto& page : FPages)
    if (page->ApplyCommand(command)) return true;
  return false;
}

TdtpCommand* TdtpDocument::GetUndoCommand(int index) const {
  // Index 0 is the oldest command. The list keeps ownership, so the pointer is good only until
  // that command is played, trimmed or cleared.
  return index >= 0 && index < GetUndoCount() ? FUndoList[index].get() : nullptr;
}

TdtpCommand* TdtpDocument::GetRedoCommand(int index) const {
  return index >= 0 && index < GetRedoCount() ? FRedoList[index].get() : nullptr;
}

}  // namespace engine
