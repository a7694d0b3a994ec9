/*
 * Edits one fill, FFill, through radio buttons, colour buttons and combo boxes, with lamps and a
 * swatch showing the result. A user's action goes through Change, which runs one setter on FFill
 * and then calls ShowFill to set the controls again from FFill, so the fill and not the widgets is
 * what counts. ShowFill moves the combo boxes itself, and FBuilding keeps the signals this causes
 * from coming back as new changes. The colour buttons pass through AskFor first, which drops the
 * change when no colour is given.
 */
#include "editor/ui/colours/frame_select_color.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "editor/ui/colours/color_led.h"
#include "editor/ui/properties/gradient_lists.h"
#include "foundation/ui/named_control.h"
#include "platform/unhandled.h"
#include "sources/ui/drag_color_panel.h"

namespace editor {
namespace {

using foundation::NamedControl;

}  // namespace

// A caller may pass its own way to ask for a colour; an empty ask falls back to SelectColor with
// this widget as its first argument.
TFrameSelectColor::TFrameSelectColor(QWidget* owner, TAskColour ask)
    : QWidget(owner),
      FAsk(ask ? std::move(ask)
               : TAskColour([this](platform::TColor& color) { return SelectColor(this, color); })) {
  BuildControls();
  // Change ignores everything while the flag is up, so it has to be lowered here or the controls
  // would do nothing.
  FBuilding = false;
  ShowFill();
}

void TFrameSelectColor::BuildControls() {
  auto* group = new QButtonGroup(this);
  FPlain = NamedControl(new QRadioButton("Color plano", this), "rbuseplain2");
  FTwoColors = NamedControl(new QRadioButton("Usar 2 colores:", this), "rbUseColors2");
  FPreset = NamedControl(new QRadioButton("Paleta preselec.:", this), "rbUsePreset2");
  for (QRadioButton* r : {FPlain, FTwoColors, FPreset}) group->addButton(r);
  FPlainLamp = new TColorLed("ColorPla", this);
  FStartLamp = new TColorLed("ColorIni", this);
  FEndLamp = new TColorLed("ColorFi", this);
  auto* plainButton = NamedControl(new QPushButton("Color", this), "cmbcolor2");
  auto* startButton = NamedControl(new QPushButton("Color Inicial", this), "JvXPButton1");
  auto* endButton = NamedControl(new QPushButton("Color Final", this), "JvXPButton2");
  FPresets = NamedControl(new QComboBox(this), "cbbPreset2");
  FDirections = NamedControl(new QComboBox(this), "cbbDirectionn");
  FFillMethods = NamedControl(new QComboBox(this), "cbbFillMethodd");
  // The lists are filled before the signals are connected further down, so filling them reaches no
  // setter.
  FillGradientLists(*FPresets, *FDirections, *FFillMethods);
  FSwatch = NamedControl(new sources::TDragColorPanel(this), "PColor");
  FSwatch->setFixedSize(TSwatchFill::kSwatchSize, TSwatchFill::kSwatchSize);

  // The choices in a column, each colour button with its lamp on a row of its own, the swatch at
  // their top right: narrow enough for the resource pager beside the page on a small screen.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(FPlain, 0, 0);
  grid->addWidget(FPlainLamp, 0, 1);
  grid->addWidget(plainButton, 0, 2);
  grid->addWidget(FTwoColors, 1, 0);
  grid->addWidget(FStartLamp, 1, 1);
  grid->addWidget(startButton, 1, 2);
  grid->addWidget(FEndLamp, 2, 1);
  grid->addWidget(endButton, 2, 2);
  grid->addWidget(FPreset, 3, 0);
  grid->addWidget(FPresets, 3, 1, 1, 3);
  grid->addWidget(NamedControl(new QLabel("Dirección:", this), "lblDirection"), 4, 0);
  grid->addWidget(FDirections, 4, 1, 1, 3);
  grid->addWidget(NamedControl(new QLabel("Método de relleno:", this), "lblFillMethod"), 5, 0);
  grid->addWidget(FFillMethods, 5, 1, 1, 3);
  // The swatch covers rows 0 to 2 of column 3, beside the colour buttons; the combo boxes in rows
  // 3 to 5 span columns 1 to 3 and so run under it.
  grid->addWidget(FSwatch, 0, 3, 3, 1, Qt::AlignTop | Qt::AlignRight);
  grid->setColumnStretch(2, 1);

  // A radio button's clicked signal comes from the user only, not from setChecked, while
  // currentIndexChanged below also fires when code sets the index. The combo boxes are therefore
  // the reason Change needs FBuilding.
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
  // The question works on a copy, so a refused one leaves FFill as it was, even if the callback
  // has already written to color.
  platform::TColor color = current;
  if (!FAsk(color)) return;
  Change([&] { store(color); });
}

// ShowFill comes after the setter, so the controls show what FFill holds now and not what was
// clicked. A new preset index i, for example, runs SetPreset(i), and the box is then set to
// whatever Preset() returns.
void TFrameSelectColor::Change(const std::function<void()>& change) {
  if (FBuilding) return;
  platform::RunGuarded("TFrameSelectColor", change);
  ShowFill();
}

void TFrameSelectColor::ShowFill() {
  FBuilding = true;
  using C = TSwatchFill::TChoice;
  (FFill.Choice() == C::Plain       ? FPlain
   : FFill.Choice() == C::TwoColors ? FTwoColors
                                    : FPreset)
      ->setChecked(true);
  FPlainLamp->SetColor(FFill.PlainColor());
  FStartLamp->SetColor(FFill.StartColor());
  FEndLamp->SetColor(FFill.EndColor());
  FPresets->setCurrentIndex(FFill.Preset());
  FDirections->setCurrentIndex(FFill.Direction());
  FFillMethods->setCurrentIndex(FFill.FillMethod());
  // When there is no swatch to show, the panel keeps its last picture.
  if (const auto swatch = FFill.Swatch()) FSwatch->SetBitmap(*swatch);
  FBuilding = false;
}

}  // namespace editor
