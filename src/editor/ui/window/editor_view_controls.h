#pragma once

#include <QObject>
#include <vector>

#include "editor/pages/page_swap_menu.h"
#include "editor/ui/window/qt_alert_dialogs.h"
#include "editor/view/edit_commands.h"
#include "editor/view/view_commands.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QWidget;

namespace album {
class TDocument;
}

namespace editor {

class TExplorerDock;
class TListViewPages;
class TQtBalloonHint;
class TShapeContextMenu;

// The editor window's view of the album: the navigation bar, the zoom buttons, the menus "Ver",
// "Movimiento" and "Páginas", undo and redo, the preview, and the document's pop-up menu and
// Delete key for the shape in the property frame. Bind hands it the open album.
class TEditorViewControls : public QObject {
  Q_OBJECT

 public:
  TEditorViewControls(QMainWindow& window, QWidget& navigation, QToolBar& toolbar,
                      QWidget& documentPanel, QWidget& pageListView, TListViewPages& pages);

  // Hooks the album's page and undo notifications; nullptr forgets the album.
  void Bind(album::TDocument* document);
  // The page-flip preview on the current page; the page list rests until it closes.
  void ShowPreview();
  // The album's pages changed: the page label and the book commands follow.
  void PagesChanged();
  // The photo explorer's place: the menu's check marks follow its stored layout, which is then
  // applied.
  void SetExplorerDock(TExplorerDock& dock);
  // Rolling any of these panels up or down fits the page to the new room.
  void WatchRollingPanels(QSplitter& splitter, std::vector<QWidget*> panels);
  // "Maximizar" of the tab "Páginas" opens the page organiser.
  void HookOrganiser(QPushButton& maximize);
  TEditCommands& EditCommands() { return FEdit; }
  QMenu* MovementMenu() const { return FMovement; }
  QMenu* PagesMenu() const { return FPagesMenu; }

 protected:
  // The page view's key-up of Delete removes the shape in the property frame; the window's
  // first activation after a load fits the first page.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildNavigation(QWidget& navigation);
  void BuildToolbar(QToolBar& toolbar);
  void BuildViewMenu();
  void BuildMovementMenu();
  void BuildPagesMenu();
  void BuildPageListMenu(QWidget& view);
  void BuildExplorerMenu(QMenu& view);
  QAction* MenuItem(QMenu* menu, const char* name, const QString& text);
  QPushButton* Button(QWidget* parent, const char* name, const QString& text);
  void ConnectView(QObject* control, TViewCommand command);
  void ConnectPlain(QObject* control, const char* where, std::function<void()> action);
  void HookDocument(album::TDocument& document);
  void PageSwitched(int oldIndex, int newIndex);
  void ShowCaptions(const TUndoCaptions& captions);
  void ApplyMovement();
  void ApplyPageNumbers();
  void ShowPageNumberChecks();
  void HookPropertyEditor();
  void ShapePopup(const QPoint& where);
  void DeleteShape();
  void FitFirstPage();

  QMainWindow& FWindow;
  QWidget& FDocumentPanel;
  TListViewPages& FPages;
  TPageSwapMenu FSwap{FPages};
  album::TDocument* FDocument = nullptr;
  bool FActivated = false;
  TEditCommands FEdit;
  TQtAlertDialogs FAlerts;
  TQtBalloonHint* FBalloon;  // the document panel's child
  QLabel* FPageLabel = nullptr;
  QPushButton *FUndoButton = nullptr, *FRedoButton = nullptr;
  QAction *FUndoItem = nullptr, *FRedoItem = nullptr;
  QAction *FSnap = nullptr, *FStepRotation = nullptr;
  QAction *FNoNumbers = nullptr, *FNumbersBottom = nullptr;
  QAction *FExplorerBelow = nullptr, *FExplorerBeside = nullptr;
  TExplorerDock* FDock = nullptr;
  QMenu *FMovement = nullptr, *FPagesMenu = nullptr;
  TShapeContextMenu* FShapeMenu = nullptr;  // owned by the window
};

}  // namespace editor
