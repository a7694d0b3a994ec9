/*
 * Turns view commands and settings into calls on the album document. Zoom and page moves go
 * straight to it, while guide and movement settings are stored in it and then shown by refreshing
 * the current page. Page numbering is the one change made here inside an undo group.
 */
#include "editor/view/view_commands.h"

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/shapes/background.h"
#include "editor/properties/undo_group_scope.h"

namespace editor {

std::string TViewCommands::Caption(TViewCommand command) {
  switch (command) {
    case TViewCommand::ZoomIn:
      return "Aumentar zoom";
    case TViewCommand::ZoomOut:
      return "Reducir zoom";
    case TViewCommand::PageWidth:
      // The accented letters are written as UTF-8 bytes. A hex escape runs on over any hex digit
      // after it, so a text where a letter from a to f follows the escape must be split into two
      // literals.
      return "Ancho p\xC3\xA1gina";
    case TViewCommand::WholePage:
      return "P\xC3\xA1gina entera";
    case TViewCommand::RealSize:
      return "Tama\xC3\xB1o real";
    case TViewCommand::FirstPage:
      return "Primera p\xC3\xA1gina";
    case TViewCommand::PreviousPage:
      return "P\xC3\xA1gina anterior";
    case TViewCommand::NextPage:
      return "P\xC3\xA1gina siguiente";
    case TViewCommand::LastPage:
      return "\xC3\x9Altima p\xC3\xA1gina";
  }
  // Reached only by a value outside the listed commands, which gets an empty caption.
  return {};
}

void TViewCommands::Execute(TViewCommand command, album::TDocument& document, float screenDpi) {
  switch (command) {
    case TViewCommand::ZoomIn:
      return document.ZoomIn();
    case TViewCommand::ZoomOut:
      return document.ZoomOut();
    case TViewCommand::PageWidth:
      return document.ZoomActualSize();
    case TViewCommand::WholePage:
      return document.ZoomFit();
    case TViewCommand::RealSize:
      return document.SetScale(RealSizeScale(screenDpi));
    case TViewCommand::FirstPage:
      return document.GoToFirstPage();
    case TViewCommand::PreviousPage:
      return document.GoToPreviousPage();
    case TViewCommand::NextPage:
      return document.GoToNextPage();
    case TViewCommand::LastPage:
      return document.GoToLastPage();
  }
}

void TViewCommands::ApplyGuides(album::TDocument& document, TGuides guides) {
  // Indexed by the value of TGuides, so the order must follow that enum: 0 is none, 1 dots, 2
  // pattern. A new guide kind needs its entry here, or the index runs past the end.
  static constexpr engine::THelperMethod kMethods[] = {engine::hmNone, engine::hmDots,
                                                       engine::hmPattern};
  document.SetHelperMethod(kMethods[static_cast<int>(guides)]);
  RefreshCurrentPage(document);
}

void TViewCommands::ApplyMovement(album::TDocument& document, bool snapToGuide, bool stepRotation) {
  document.SetSnapToGrid(snapToGuide);
  // An angle of 0 is what the document gets when stepped rotation is off.
  document.SetStepAngle(stepRotation ? kStepAngle : 0);
  RefreshCurrentPage(document);
}

void TViewCommands::RefreshCurrentPage(album::TDocument& document) {
  album::TPage* page = document.GetCurrentPage();
  if (!page) return;
  // The backgrounds are refreshed one by one before the page itself, and null entries are skipped.
  for (int i = 0; i < page->GetBackgroundCount(); ++i)
    if (album::TBackGround* background = page->GetBackground(i)) background->RefreshAll();
  page->RefreshAll();
}

void TViewCommands::ApplyPageNumbers(album::TDocument& document, uint8_t position) {
  TUndoGroupScope group(&document, "Numeraci\xC3\xB3n de p\xC3\xA1gina");
  // Automatic page updates stay off until the new position is set and each page is marked as
  // modified, so turning them on again comes last.
  document.SetAutoPageUpdate(false);
  document.SetShowPageNumbers(position);
  for (int i = 0; i < document.GetPageCount(); ++i) document.GetPage(i)->SetModified(true);
  document.SetAutoPageUpdate(true);
}

}  // namespace editor
