/*
 * Shows one picture with its caption and preview, and lets the user choose another file or rotate
 * it. FPicker holds the state: the buttons only call it, its OnChange brings the controls up to
 * date through ShowPicker, and the frame's own OnChange is told last. The layout is fixed, worked
 * out once in the constructor from the widths the captions need.
 */
#include "editor/ui/frm_auto_tapa.h"

#include <QFileDialog>
#include <QLabel>
#include <algorithm>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

foundation::TJvXPButton* Button(QWidget& frame, const char* text, const char* name, QRect at) {
  auto* button = foundation::NamedControl(new foundation::TJvXPButton(&frame), name, at);
  button->setText(QString::fromUtf8(text));
  return button;
}

}  // namespace

Tfrmautotapa::Tfrmautotapa(QWidget* parent, album::TDocument& document)
    : QFrame(parent), FPicker(document) {
  setObjectName(QStringLiteral("Tfrmautotapa"));
  setAutoFillBackground(true);
  // The Window colour is what setAutoFillBackground paints, so both are needed for a white frame.
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  LImagen = foundation::NamedControl(new QLabel(this), "LImagen", QRect(8, 4, 110, 17));
  BSelect = Button(*this, "Seleccionar", "BSelect", QRect(8, 28, 110, 28));
  BRotateR = Button(*this, "Rotar a la derecha", "BRotateR", QRect(8, 62, 110, 28));
  BRotateL = Button(*this, "Rotar a la izquierda", "BRotateL", QRect(8, 96, 110, 28));
  // The buttons take their captions' width where the font needs more than designed; the
  // picker widens with them.
  int buttons = LImagen->width();
  for (QWidget* button : {static_cast<QWidget*>(BSelect), static_cast<QWidget*>(BRotateR),
                          static_cast<QWidget*>(BRotateL)})
    buttons = std::max(buttons, button->sizeHint().width());
  for (QWidget* control : {static_cast<QWidget*>(LImagen), static_cast<QWidget*>(BSelect),
                           static_cast<QWidget*>(BRotateR), static_cast<QWidget*>(BRotateL)})
    control->resize(buttons, control->height());
  // Left margin, buttons, gap, preview and right margin. If the widest caption needs 150, this
  // asks for 8 + 150 + 8 + 4 = 170 plus the preview's width; kWidth stays the least.
  const int width = std::max(kWidth, 8 + buttons + 8 + kPreviewWidth + 4);
  resize(width, kHeight);
  ImaPreview =
      foundation::NamedControl(new QLabel(this), "ImaPreview",
                               QRect(width - kPreviewWidth - 4, 4, kPreviewWidth, kPreviewHeight));
  // The scaled picture keeps its proportions and may fill only part of the label, so it is
  // centred.
  ImaPreview->setAlignment(Qt::AlignCenter);
  OpenDialog = foundation::NamedControl(new QFileDialog(this), "OpenDialog1");
  OpenDialog->setWindowTitle(QStringLiteral("Seleccionar imagen"));
  OpenDialog->setNameFilter(QStringLiteral("Imágenes jpg (*.jpg)"));
  OpenDialog->setFileMode(QFileDialog::ExistingFile);
  OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
  // The controls are refreshed before the listener runs, so it finds the frame already showing the
  // new state.
  FPicker.OnChange = [this] {
    ShowPicker();
    if (OnChange) OnChange(*this);
  };
  connect(BSelect, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("Tfrmautotapa.Seleccionar", [this] { SelectClick(); }); });
  connect(BRotateR, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("Tfrmautotapa.Rotar", [this] { FPicker.RotateRight(); });
  });
  connect(BRotateL, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("Tfrmautotapa.Rotar", [this] { FPicker.RotateLeft(); }); });
  ShowPicker();
}

// Ownership of the preview moves on to the picker, so the caller's pointer is empty afterwards.
void Tfrmautotapa::Setup(album::TBitmapShape* frame, int index, const std::string& file,
                         int rotation, std::unique_ptr<platform::TBitmap32> preview) {
  FPicker.Setup(frame, index, file, rotation, std::move(preview));
  ShowPicker();
}

void Tfrmautotapa::SelectClick() {
  // Closing the dialog without accepting leaves the picture as it was, and OnChange is not called.
  if (foundation::DialogRunner().ExecModal(*OpenDialog) != QDialog::Accepted) return;
  const QStringList files = OpenDialog->selectedFiles();
  if (!files.isEmpty()) FPicker.Choose(files.first().toStdString());
}

// Reads everything from FPicker and changes nothing there, so it can be called at any time after
// the controls exist.
void Tfrmautotapa::ShowPicker() {
  LImagen->setText(QString::fromStdString(FPicker.Caption()));
  BRotateR->setEnabled(FPicker.RotateEnabled());
  BRotateL->setEnabled(FPicker.RotateEnabled());
  const platform::TBitmap32* preview = FPicker.Preview();
  // Without a preview the label is emptied, or it would go on showing the picture before.
  if (!preview) {
    ImaPreview->clear();
    return;
  }
  // Fast, low-quality scaling: the preview only shows which photo it is.
  ImaPreview->setPixmap(
      QPixmap::fromImage(platform::Bitmap32AsQImage(*preview).copy())
          .scaled(ImaPreview->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

}  // namespace editor
