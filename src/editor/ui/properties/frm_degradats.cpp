/*
 * Builds a column of four fill choices with their settings and keeps it in step with the text fill
 * held in FFill. A user's action enters through a Qt signal or an OnChange callback, passes
 * through Change, which edits FFill, and comes back through ShowFill, which rewrites the controls
 * from it. FLoading breaks that loop: while it is true Change returns at once, so the rewriting
 * edits nothing. It starts true, which also covers building the controls and the first ShowFill.
 */
#include "editor/ui/properties/frm_degradats.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include "editor/ui/colours/color_picker_button.h"
#include "editor/ui/properties/gradient_lists.h"
#include "foundation/ui/named_control.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

using foundation::NamedControl;

// Range and value are set before any handler is connected, so neither reaches the model.
QSlider* AlphaSlider(QWidget* owner, const char* name) {
  auto* slider = NamedControl(new QSlider(Qt::Horizontal, owner), name);
  slider->setRange(0, 255);
  slider->setValue(255);
  return slider;
}

}  // namespace

// FFill has to list the textures first, because BuildControls fills the texture combo from that
// list. Handlers take effect only once FLoading turns false at the end.
TFrmDegradats::TFrmDegradats(const std::filesystem::path& texturesFolder, QWidget* owner)
    : QWidget(owner), FFill(TTextFill::ListTextures(texturesFolder)) {
  BuildControls(texturesFolder);
  ShowFill();
  FLoading = false;
}

void TFrmDegradats::BuildControls(const std::filesystem::path& texturesFolder) {
  auto* grid = new QGridLayout(this);
  auto* group = new QButtonGroup(this);
  FNone = NamedControl(new QRadioButton("Desactivado", this), "CBNoActiu");
  FTwoColors = NamedControl(new QRadioButton("Usar 2 colores:", this), "rbUseColors");
  FPreset = NamedControl(new QRadioButton("Paleta preselec.:", this), "rbUsePreset");
  FTexture = NamedControl(new QRadioButton("Textura:", this), "rbusetexture");
  for (QRadioButton* r : {FNone, FTwoColors, FPreset, FTexture}) group->addButton(r);
  FColor1 = NamedControl(new TColorPickerButton(this), "cpbColor1");
  FColor2 = NamedControl(new TColorPickerButton(this), "cpbColor2");
  for (TColorPickerButton* picker : {FColor1, FColor2}) {
    picker->SetCustomText("Custom");
    picker->SetPopupSpacing(8);
  }
  FAlpha1 = AlphaSlider(this, "trbAlpha1");
  FAlpha2 = AlphaSlider(this, "trbAlpha2");
  FPresets = NamedControl(new QComboBox(this), "cbbPreset");
  FDirections = NamedControl(new QComboBox(this), "cbbDirection");
  FFillMethods = NamedControl(new QComboBox(this), "cbbFillMethod");
  FillGradientLists(*FPresets, *FDirections, *FFillMethods);
  FTextures = NamedControl(new QComboBox(this), "cbtextura");
  FTextures->setIconSize(QSize(100, 75));
  FTextures->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FTextures->setMinimumContentsLength(4);
  // An item is added for each name even when its file yields no picture, so the combo's index
  // stays the position in FFill.Textures(). scaled ignores proportions here: a 400 by 400 picture
  // becomes 100 by 75.
  for (const std::string& name : FFill.Textures()) {
    const QPixmap picture(QString::fromStdString((texturesFolder / name).string()));
    FTextures->addItem(QIcon(picture.scaled(100, 75)), QString::fromStdString(name));
  }
  FTextures->setEnabled(FFill.TexturesEnabled());
  FTexture->setEnabled(FFill.TexturesEnabled());

  // One column, each choice above its settings.
  grid->addWidget(FNone, 0, 0, 1, 2);
  grid->addWidget(FTwoColors, 1, 0, 1, 2);
  grid->addWidget(FColor1, 2, 0);
  grid->addWidget(FAlpha1, 2, 1);
  grid->addWidget(FColor2, 3, 0);
  grid->addWidget(FAlpha2, 3, 1);
  grid->addWidget(FPreset, 4, 0, 1, 2);
  grid->addWidget(FPresets, 5, 0, 1, 2);
  grid->addWidget(new QLabel("Dirección:", this), 6, 0, 1, 2);
  grid->addWidget(FDirections, 7, 0, 1, 2);
  grid->addWidget(new QLabel("Método de relleno:", this), 8, 0, 1, 2);
  grid->addWidget(FFillMethods, 9, 0, 1, 2);
  grid->addWidget(FTexture, 10, 0, 1, 2);
  grid->addWidget(FTextures, 11, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(12, 1);

  // clicked does not follow setChecked, whereas the toggled signals below do, and they also fire
  // when a button loses its check. Hence their test of "on": without it, leaving a choice would
  // choose it again.
  connect(FNone, &QRadioButton::clicked, this, [this] { Change([this] { FFill.ChooseNone(); }); });
  connect(FTwoColors, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Change([this] { FFill.ChooseTwoColors(); });
  });
  connect(FPreset, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Change([this] { FFill.ChoosePreset(); });
  });
  connect(FTexture, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Change([this] { FFill.ChooseTexture(); });
  });
  FColor1->OnChange = [this] { Change([this] { FFill.SetColor1(FColor1->SelectionColor()); }); };
  FColor2->OnChange = [this] { Change([this] { FFill.SetColor2(FColor2->SelectionColor()); }); };
  connect(FAlpha1, &QSlider::valueChanged, this,
          [this](int v) { Change([this, v] { FFill.SetAlpha1(v); }); });
  connect(FAlpha2, &QSlider::valueChanged, this,
          [this](int v) { Change([this, v] { FFill.SetAlpha2(v); }); });
  connect(FPresets, &QComboBox::currentIndexChanged, this,
          [this](int i) { Change([this, i] { FFill.SetPreset(i); }); });
  connect(FDirections, &QComboBox::currentIndexChanged, this,
          [this](int i) { Change([this, i] { FFill.SetDirection(i); }); });
  connect(FFillMethods, &QComboBox::currentIndexChanged, this,
          [this](int i) { Change([this, i] { FFill.SetFillMethod(i); }); });
  connect(FTextures, &QComboBox::currentIndexChanged, this,
          [this](int i) { Change([this, i] { FFill.SetTexture(i); }); });
}

// TMemoPanel::ForgetGradient passes null here. FLoading spans both steps, so showing the new
// shape's fill is not taken for an edit of it.
void TFrmDegradats::SetShape(engine::TdtpShape* shape) {
  FLoading = true;
  FFill.SetShape(shape);
  ShowFill();
  FLoading = false;
}

// FLoading is still false while the change itself runs and is true only while the controls are
// rewritten. Showing the model afterwards makes the controls display what FFill holds, even where
// that differs from what was entered.
void TFrmDegradats::Change(const std::function<void()>& change) {
  if (FLoading) return;
  platform::RunGuarded("TFrmDegradats", change);
  FLoading = true;
  ShowFill();
  FLoading = false;
}

// Checking one button unchecks the others, as they share an exclusive group. Call this only with
// FLoading true: otherwise the first setter that alters a control would enter Change and start
// another ShowFill while the later controls still hold old values.
void TFrmDegradats::ShowFill() {
  using C = TTextFill::TChoice;
  const C choice = FFill.Choice();
  (choice == C::None        ? FNone
   : choice == C::TwoColors ? FTwoColors
   : choice == C::Preset    ? FPreset
                            : FTexture)
      ->setChecked(true);
  FColor1->SetSelectionColor(FFill.Color1());
  FColor2->SetSelectionColor(FFill.Color2());
  FAlpha1->setValue(FFill.Alpha1());
  FAlpha2->setValue(FFill.Alpha2());
  FPresets->setCurrentIndex(FFill.Preset());
  FDirections->setCurrentIndex(FFill.Direction());
  FFillMethods->setCurrentIndex(FFill.FillMethod());
  FTextures->setCurrentIndex(FFill.Texture());
}

}  // namespace editor
