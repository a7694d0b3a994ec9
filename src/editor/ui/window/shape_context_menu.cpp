/*
 * Builds a pop-up menu whose items act on the shape held by the property frame's model. Most items
 * look up one of the frame's buttons by object name and click it, so the work itself stays with
 * the frame. Just before the menu shows, the state of the same buttons goes to TShapeMenu::Decide,
 * whose answer sets which items are visible and what they say. The delete, border, shadow and lock
 * items afterwards load a shape into the frame again through the model.
 */
#include "editor/ui/window/shape_context_menu.h"

#include <QAbstractButton>
#include <QTabWidget>

#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/properties/frame_guard.h"
#include "editor/properties/property_frame_model.h"
#include "editor/view/shape_menu.h"

namespace editor {

TShapeContextMenu::TShapeContextMenu(QWidget& frame, TPropertyFrameModel& model, QWidget* parent)
    : QMenu(parent), FFrame(frame), FModel(model) {
  // TWindowPictures finds the menu by this object name and its actions by theirs, so a name
  // changed here and not in its table loses its icon.
  setObjectName("PUMDoc");
  FDelete = Item("MDelete", "Eliminar");
  FBorder = Item("MBorde", "Añadir borde");
  FShadow = Item("MShadow", "Añadir sombra");
  FFrameItem = Item("MMarc", "Quitar marco");
  FMask = Item("MMask", "Hacer la forma cuadrada");
  auto* zorder = new QMenu(QString::fromUtf8("Organizar"), this);
  zorder->setObjectName("MZorder");
  // The submenu's own action is kept because hiding it hides the whole "Organizar" entry with both
  // of its items.
  FZorder = addMenu(zorder);
  FZorder->setObjectName("MZorderItem");
  QAction* back = Item("Enviaralfondo1", "Enviar atrás", zorder);
  QAction* front = Item("raeralfrente1", "Traer adelante", zorder);
  FLock = Item("MAnclat", "Bloquear posición");
  Item("MDoubleMask", "Quitar Mascara2")->setVisible(false);

  connect(this, &QMenu::aboutToShow, this, [this] { PUMDocPopup(); });
  // The edited shape may be gone after this click, so the frame is loaded from the document's
  // selection and not, as in Press, from the model's own shape.
  connect(FDelete, &QAction::triggered, this, [this] {
    if (QAbstractButton* trash = Control("btnTrash")) trash->click();
    LoadSelected();
  });
  connect(FBorder, &QAction::triggered, this, [this] { Press("CBMarcVisible"); });
  connect(FShadow, &QAction::triggered, this, [this] { Press("CBShadowVisible"); });
  connect(FLock, &QAction::triggered, this, [this] { Press("CBAnclat"); });
  connect(back, &QAction::triggered, this, [this] {
    if (QAbstractButton* button = Control("BSendtoback")) button->click();
  });
  connect(front, &QAction::triggered, this, [this] {
    if (QAbstractButton* button = Control("BBringtofront")) button->click();
  });
  // The cast gives null for no shape and for a shape that is not a bitmap shape, and the click
  // then does nothing.
  connect(FFrameItem, &QAction::triggered, this, [this] {
    RunGuarded(FModel, "MMarcClick:", [this] {
      if (auto* frame = dynamic_cast<album::TBitmapShape*>(FModel.GetShape()))
        TShapeMenu::RemoveFrame(*frame);
    });
  });
  connect(FMask, &QAction::triggered, this, [this] {
    RunGuarded(FModel, "MMaskClick:", [this] {
      if (auto* frame = dynamic_cast<album::TBitmapShape*>(FModel.GetShape()))
        TShapeMenu::RemoveMask(*frame);
    });
  });
}

QAction* TShapeContextMenu::Item(const char* name, const char* text, QMenu* menu) {
  QAction* action = (menu ? menu : this)->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QAbstractButton* TShapeContextMenu::Control(const char* name) const {
  return FFrame.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// Available: enabled, on a tab the frame shows.
TMirroredControl TShapeContextMenu::Mirror(const char* name) const {
  QAbstractButton* control = Control(name);
  const auto* pager = FFrame.findChild<QTabWidget*>("POptions");
  if (!control || !pager) return {};
  // A control that lies on none of the pager's pages stays unavailable. The test asks whether the
  // tab is offered, not whether it is the current one, so an enabled button on a tab in the
  // background still counts as available.
  bool shown = false;
  for (int i = 0; i < pager->count(); ++i)
    if (pager->widget(i)->isAncestorOf(control)) shown = pager->isTabVisible(i);
  return {shown && control->isEnabled(), control->isChecked()};
}

void TShapeContextMenu::PUMDocPopup() {
  TShapeMenuControls controls;
  controls.Delete = Mirror("btnTrash");
  controls.SendToBack = Mirror("BSendtoback");
  controls.Border = Mirror("CBMarcVisible");
  controls.Shadow = Mirror("CBShadowVisible");
  controls.Lock = Mirror("CBAnclat");
  // With no shape every item comes back false, so the menu's shape items are all hidden.
  const TShapeMenuItems items = TShapeMenu::Decide(FModel.GetShape(), controls);
  FDelete->setVisible(items.Delete);
  FZorder->setVisible(items.Zorder);
  FBorder->setVisible(items.Border);
  FShadow->setVisible(items.Shadow);
  FLock->setVisible(items.Lock);
  FFrameItem->setVisible(items.RemoveFrame);
  FMask->setVisible(items.RemoveMask);
  FBorder->setText(QString::fromStdString(items.BorderCaption));
  FShadow->setText(QString::fromStdString(items.ShadowCaption));
  FLock->setText(QString::fromStdString(items.LockCaption));
}

void TShapeContextMenu::Press(const char* name) {
  QAbstractButton* control = Control(name);
  // Leaving here also skips the reload below, which is needed only after a click that could change
  // the shape.
  if (!control || !control->isEnabled()) return;
  control->click();
  RunGuarded(FModel, "PUMDoc:", [this] { FModel.LoadShape(FModel.GetShape()); });
}

void TShapeContextMenu::LoadSelected() {
  album::TDocument* document = FModel.Document();
  // Of several selected shapes the first is loaded; without a document or a selection the model
  // gets nullptr.
  RunGuarded(FModel, "MDeleteClick:", [this, document] {
    FModel.LoadShape(document && document->GetSelectedCount() > 0 ? document->GetSelectedShape(0)
                                                                  : nullptr);
  });
}

}  // namespace editor
