#pragma once

#include <QMenu>

class QAbstractButton;
class QTabWidget;

namespace editor {

class TPropertyFrameModel;
struct TMirroredControl;

// The document's pop-up menu "PUMDoc" for the shape in the property frame. Its items press the
// frame's own controls, so that they are offered exactly when the frame offers them; removing
// a photo frame's frame or mask are the menu's own steps.
class TShapeContextMenu : public QMenu {
  Q_OBJECT

 public:
  // frame: the property frame widget whose controls are mirrored.
  TShapeContextMenu(QWidget& frame, TPropertyFrameModel& model, QWidget* parent = nullptr);

  // Sets the items for the edited shape; run before the menu shows.
  void PUMDocPopup();

 private:
  QAction* Item(const char* name, const char* text, QMenu* menu = nullptr);
  QAbstractButton* Control(const char* name) const;
  TMirroredControl Mirror(const char* name) const;
  // Presses the frame's control when it is enabled, then loads the frame's shape again.
  void Press(const char* name);
  void LoadSelected();

  QWidget& FFrame;
  TPropertyFrameModel& FModel;
  QAction *FDelete, *FBorder, *FShadow, *FFrameItem, *FMask, *FZorder, *FLock;
};

}  // namespace editor
