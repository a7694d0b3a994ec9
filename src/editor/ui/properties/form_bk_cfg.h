#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/bitmap32.h"

class QFrame;
class QLabel;
class QPushButton;

namespace album {
class TPage;
}

namespace editor {

class TBut;

// The modal question where a dropped background goes: one button per zone of the page with the
// page's preview carrying the new background there, and for a photo in an album with a cover
// "Colocarla como una forma". A button closes it with OK; GetChosenZone is then that zone (-2
// for the shape), and -1 for "Cancelar" or any other way out.
//
//   TFormBkCfg dialog(&window);
//   dialog.AskForPicture(page, file, false, true);
//   const int zone = DialogRunner().ExecModal(dialog) == QDialog::Accepted ? dialog.GetChosenZone()
//   : -1;
class TFormBkCfg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kPictureQuestion = "¿Donde quiere aplicar la imagen?";
  static constexpr const char* kColourQuestion = "¿Donde quiere aplicar el color?";

  explicit TFormBkCfg(QWidget* owner = nullptr);

  void AskForPicture(album::TPage& page, const std::string& fileName, bool isBackgroundResource,
                     bool albumHasCover);
  // colour: the dragged fill, 200 x 200.
  void AskForColour(album::TPage& page, const platform::TBitmap32& colour);
  int GetChosenZone() const;

  const std::vector<TBut*>& Buttons() const { return FButtons; }

 private:
  void Build(album::TPage& page, bool withShapeButton, const std::string& fileName);
  void Chosen(TBut& button);

  QWidget* FTabPage;
  QLabel* LCaption;
  QFrame* cntBtn;
  QPushButton* btnclose;
  std::vector<TBut*> FButtons;
};

}  // namespace editor
