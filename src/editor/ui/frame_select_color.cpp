/*
 * Lets the user compose a fill and keeps the radio buttons, lists, lamps and swatch in step with
 * it. A user action goes through Change, which runs one setter on FFill and then has ShowFill
 * redraw everything from FFill, so the controls hold no state of their own. FBuilding breaks the
 * loop this would cause: ShowFill sets the lists' indexes, their signals come back to Change, and
 * Change drops them while the flag is set.
 */
#include "editor/ui/frame_select_color.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "editor/ui/gradient_lists.h"
#include "platform/unhandled.h"
#include "sources/ui/drag_color_panel.h"

namespace editor {
namespace {

// Red sits in the low byte and blue in the third: 0x0080FF gives red 255, green 128, blue 0. Bits
// above the third byte are dropped.
QColor ToQColor(platform::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

platform::TColor FromQColor(const QColor& c) {
  return static_cast<platform::TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

bool DialogColour(platform::TColor& color) {
  const QColor chosen = QColorDialog::getColor(ToQColor(color), nullptr, "Seleccionar color");
  // Qt returns an invalid colour on cancel; the caller's colour is then left as it was.
  if (!chosen.isValid()) return false;
  color = FromQColor(chosen);
  return true;
}

// Returns the widget so that creating, naming and placing it fit in one expression. Positions are
// fixed pixels without a layout, so nothing moves when the frame is resized.
template <class T>
T* Placed(T* widget, const char* name, int x, int y, int width, int height) {
  widget->setObjectName(name);
  widget->setGeometry(x, y, width, height);
  return widget;
}

void ShowLamp(QFrame* lamp, platform::TColor color) {
  lamp->setStyleSheet(QString("background-color: %1").arg(ToQColor(color).name()));
}

}  // namespace

TFrameSelectColor::TFrameSelectColor(QWidget* owner, TAskColour ask)
    : QWidget(owner), FAsk(ask ? std::move(ask) : TAskColour(DialogColour)) {
  BuildControls();
  FBuilding = false;
  ShowFill();
}

void TFrameSelectColor::BuildControls() {
  // The group makes the three buttons exclusive, so ShowFill only has to check one and the others
  // clear themselves.
  auto* group = new QButtonGroup(this);
  FPlain = Placed(new QRadioButton("Color plano", this), "rbuseplain2", 8, 8, 140, 20);
  FTwoColors = Placed(new QRadioButton("Usar 2 colores:", this), "rbUseColors2", 8, 32, 140, 20);
  FPreset = Placed(new QRadioButton("Paleta preselec.:", this), "rbUsePreset2", 8, 56, 140, 20);
  for (QRadioButton* r : {FPlain, FTwoColors, FPreset}) group->addButton(r);
  FPlainLamp = Placed(new QFrame(this), "ColorPla", 150, 10, 16, 16);
  FStartLamp = Placed(new QFrame(this), "ColorIni", 150, 34, 16, 16);
  FEndLamp = Placed(new QFrame(this), "ColorFi", 240, 34, 16, 16);
  auto* plainButton = Placed(new QPushButton("Color", this), "cmbcolor2", 170, 8, 60, 20);
  auto* startButton =
      Placed(new QPushButton("Color Inicial", this), "JvXPButton1", 170, 32, 66, 20);
  auto* endButton = Placed(new QPushButton("Color Final", this), "JvXPButton2", 260, 32, 66, 20);
  FPresets = Placed(new QComboBox(this), "cbbPreset2", 150, 56, 170, 22);
  FDirections = Placed(new QComboBox(this), "cbbDirectionn", 150, 82, 170, 22);
  FFillMethods = Placed(new QComboBox(this), "cbbFillMethodd", 150, 108, 170, 22);
  FillGradientLists(*FPresets, *FDirections, *FFillMethods);
  Placed(new QLabel("Dirección:", this), "lblDirection", 8, 82, 140, 22);
  Placed(new QLabel("Método de relleno:", this), "lblFillMethod", 8, 108, 140, 22);
  FSwatch = Placed(new sources::TDragColorPanel(this), "PColor", 328, 8, TSwatchFill::kSwatchSize,
                   TSwatchFill::kSwatchSize);

  // The radio buttons use clicked, which setChecked does not emit. The lists use
  // currentIndexChanged, which code triggers as well, so they depend on the FBuilding guard.
  connect(FPlain, &QRadioButton::clicked, this,
          [this] { Change([this] { FFill.ChoosePlain(); }); });
  connect(FTwoColors, &QRadioButton::clicked, this,
          [this] { Change([this] { FFill.ChooseTwoColors(); }); });
  connect(FPreset, &QRadioButton::clicked, this,
          [this] { Change([this] { FFill.ChoosePreset(); }); });
  connect(plainButton, &QPushButton::clicked, this, [this] {
    AskFor(FFill.PlainColor(), [this](platform::TColor c) { FFill.SetPlainColor(c); });
  });
  connect(startButton, &QPushButton::clicked, this, [this] {
    AskFor(FFill.StartColor(), [this](platform::TColor c) { FFill.SetStartColor(c); });
  });
  connect(endButton, &QPushButton::clicked, this, [this] {
    AskFor(FFill.EndColor(), [this](platform::TColor c) { FFill.SetEndColor(c); });
  });
  connect(FPresets, &QComboBox::currentIndexChanged, this,
          [this](int i) { Change([this, i] { FFill.SetPreset(i); }); });
  connect(FDirections, &QComboBox::currentIndexChanged, this,
          [this](int i) { Change([this, i] { FFill.SetDirection(i); }); });
  connect(FFillMethods, &QComboBox::currentIndexChanged, this,
          [this](int i) { Change([this, i] { FFill.SetFillMethod(i); }); });
}

void TFrameSelectColor::AskFor(platform::TColor current,
                               const std::function<void(platform::TColor)>& store) {
  // The question works on a copy, so a cancel leaves FFill untouched and skips the redraw.
  platform::TColor color = current;
  if (!FAsk(color)) return;
  Change([&] { store(color); });
}

void TFrameSelectColor::Change(const std::function<void()>& change) {
  if (FBuilding) return;
  platform::RunGuarded("TFrameSelectColor", change);
  // Redrawing after the change shows what FFill now holds, not merely what was clicked.
  ShowFill();
}

void TFrameSelectColor::ShowFill() {
  FBuilding = true;
  using C = TSwatchFill::TChoice;
  (FFill.Choice() == C::Plain       ? FPlain
   : FFill.Choice() == C::TwoColors ? FTwoColors
                                    : FPreset)
      ->setChecked(true);
  ShowLamp(FPlainLamp, FFill.PlainColor());
  ShowLamp(FStartLamp, FFill.StartColor());
  ShowLamp(FEndLamp, FFill.EndColor());
  FPresets->setCurrentIndex(FFill.Preset());
  FDirections->setCurrentIndex(FFill.Direction());
  FFillMethods->setCurrentIndex(FFill.FillMethod());
  // Without a new swatch the previous picture stays.
  if (const auto swatch = FFill.Swatch()) FSwatch->SetBitmap(*swatch);
  // This must be reached on the way out: while the flag is set, Change ignores the user.
  FBuilding = false;
}

}  // namespace editor
