/*
 * Builds the tabbed panel that edits one text line and keeps it in step with the shape passed to
 * Load. Load copies the shape's values into the widgets, blocking those whose signals would run a
 * command; after that, the user's edits go from the widget signals to FCommands. The mode decides
 * which of the curve, wave and size editors are visible, both on loading and on a change by the
 * user.
 */
#include "editor/ui/properties/text_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "album/shapes/text_shape.h"
#include "editor/ui/colours/color_led.h"
#include "editor/ui/properties/frm_degradats.h"
#include "editor/ui/properties/text_font_row.h"
#include "editor/ui/properties/text_panel_pager.h"
#include "editor/ui/widgets/spin_release.h"

namespace editor {
namespace {

// With keyboard tracking off, typing 120 reports 120 once, on Enter or on leaving the editor,
// instead of 1, 12 and 120.
QDoubleSpinBox* Spin(QWidget* owner, const char* name, double min, double max) {
  auto* spin = new QDoubleSpinBox(owner);
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setKeyboardTracking(false);
  return spin;
}

// Without the blocker, showing a value would send it back as a command. A value beyond the
// editor's range is clamped on screen only: a curve of 400 shows as 360 and the shape is not told.
void Write(QDoubleSpinBox* spin, double value) {
  const QSignalBlocker blocker(spin);
  spin->setValue(value);
}

}  // namespace

TTextPanel::TTextPanel(TPropertyFrameModel& frame, const std::filesystem::path& texturesFolder,
                       QWidget* owner)
    : QWidget(owner), FCommands(frame) {
  setObjectName("PEditText");
  FGradient = new TFrmDegradats(texturesFolder, this);
  FGradient->setObjectName("FrmDegradatsText");
  QTabWidget* pager = TextPanelPager(*this, "PCText");
  pager->addTab(ContentPage(), "Contenido");
  pager->addTab(FontPage(), "Fuente");
  pager->addTab(FGradient, "Degradados");
  pager->addTab(ModePage(), "Aspecto");
  FColor = new TColorLed("ColorText", this);
  QPushButton* colorButton = LayOutTextPanel(*this, pager, "BColorText", FColor);
  connect(colorButton, &QPushButton::clicked, this, [this] { ChooseColor(); });
}

QWidget* TTextPanel::ContentPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TSContenidoText");
  FText = new QLineEdit(page);
  FText->setObjectName("EText");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(FText);
  layout->addStretch();
  // textChanged comes at each keystroke, so the text is applied while it is typed; it also comes
  // from setText, which is why Load blocks it.
  connect(FText, &QLineEdit::textChanged, this,
          [this](const QString& text) { FCommands.SetText(text.toStdString()); });
  return page;
}

QWidget* TTextPanel::FontPage() {
  FFont = new TTextFontRow(
      {"cmbfuentetext", "edsizetext", "boldtext", "italictext", "underlinetext", "shadowtext"}, 0,
      this);
  // OnSizeAdvice is still empty here. The row keeps a reference to the member itself, so a
  // function assigned later is the one that runs.
  FFont->Drive(FCommands, OnSizeAdvice);
  return FFont;
}

QWidget* TTextPanel::ModePage() {
  auto* page = new QWidget(this);
  page->setObjectName("TSAspectoText");
  FMode = new QComboBox(page);
  FMode->setObjectName("CBTextStyle");
  // The position in this list is the mode number passed to SetTextMode and read back from the
  // shape in Load, so reordering the items would change what each one selects.
  FMode->addItems({"Lineal", "Curvado", "Ondeado", QString::fromUtf8("Proyección")});
  FCurved = new QWidget(page);
  FCurved->setObjectName("PCurved");
  FCurve = Spin(FCurved, "SECurbedText", -360, 360);
  (new QFormLayout(FCurved))->addRow(QString::fromUtf8("Ángulo curva:"), FCurve);
  FWavy = new QWidget(page);
  FWavy->setObjectName("PWavy");
  FWaveX = Spin(FWavy, "SEWavyTextX", -100, 100);
  FWaveY = Spin(FWavy, "SEWavyTextY", -100, 100);
  auto* waves = new QFormLayout(FWavy);
  waves->addRow("Horizontal:", FWaveX);
  waves->addRow("Vertical:", FWaveY);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(FMode);
  layout->addWidget(FCurved);
  layout->addWidget(FWavy);
  layout->addStretch();

  // Connected after the items are added: the first item put into an empty combo changes its index
  // from -1 to 0, which would otherwise run ChangeMode during construction.
  connect(FMode, &QComboBox::currentIndexChanged, this, [this](int mode) { ChangeMode(mode); });
  connect(FCurve, &QDoubleSpinBox::valueChanged, this, [this](double angle) {
    FCommands.SetCurveAngle(static_cast<float>(angle));
    ReleaseBehindFoldAlert(*FCurve);
  });
  connect(FWaveX, &QDoubleSpinBox::valueChanged, this,
          [this](double value) { FCommands.SetWaveX(static_cast<float>(value)); });
  connect(FWaveY, &QDoubleSpinBox::valueChanged, this,
          [this](double value) { FCommands.SetWaveY(static_cast<float>(value)); });
  return page;
}

void TTextPanel::ShowMode(const TTextModeView& view) {
  FCurved->setVisible(view.CurvePanel);
  FWavy->setVisible(view.WavePanel);
  FFont->SizeEdit().setVisible(view.SizeEdit);
}

void TTextPanel::ChangeMode(int mode) {
  int size = 0;
  // The new mode starts with the curve and waves now in the editors, even hidden ones. The call
  // returns which editors to show and fills in the size, which is then displayed without being
  // applied again.
  ShowMode(FCommands.SetTextMode(mode, static_cast<float>(FCurve->value()),
                                 static_cast<float>(FWaveX->value()),
                                 static_cast<float>(FWaveY->value()), size));
  FFont->ShowSize(static_cast<float>(size));
}

void TTextPanel::Load(album::TTextShape& text) {
  const TTextValues v = TextValuesOf(text);
  FGradient->SetShape(&text);
  FFont->Show(v.Font);
  FColor->SetColor(v.Font.Color);
  {
    const QSignalBlocker blocker(FMode);
    FMode->setCurrentIndex(v.Mode);
  }
  // The blocked combo does not run ChangeMode, so the editors that fit the mode have to be shown
  // here.
  ShowMode(TextModeViewOf(v.Mode));
  Write(FWaveX, v.WaveX);
  Write(FWaveY, v.WaveY);
  Write(FCurve, v.CurveAngle);
  const QSignalBlocker blocker(FText);
  FText->setText(QString::fromStdString(v.Text));
  FText->selectAll();
}

void TTextPanel::FillFonts(const QStringList& families) { FFont->FillFonts(families); }

void TTextPanel::FocusText() {
  FText->setFocus();
  FText->selectAll();
}

void TTextPanel::ChooseColor() {
  platform::TColor color = FColor->Color();
  // When no colour is chosen, both the lamp and the text keep the one they had.
  if (!SelectColor(this, color)) return;
  FColor->SetColor(color);
  FCommands.SetFontColor(color);
}

}  // namespace editor
