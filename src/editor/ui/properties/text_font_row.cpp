/*
 * Shows a text's font name, size, styles and shadow, and passes the user's changes on through four
 * optional callbacks, which Drive points at a command object. Values come in through Show,
 * ShowSize and FillFonts with signals blocked, so displaying a text runs no command. The style
 * bits, captions and buttons share one index order, which ties each button to its bit.
 */
#include "editor/ui/properties/text_font_row.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include "editor/properties/text_commands.h"
#include "editor/ui/widgets/spin_release.h"

namespace editor {
namespace {

constexpr std::array<engine::TFontStyles, 3> kBits = {engine::fsBold, engine::fsItalic,
                                                      engine::fsUnderline};
constexpr std::array<const char*, 3> kStyleTexts = {"Negrita", "Cursiva", "Subrayado"};

// A bit that is not in kBits falls back to index 0, the bold button, so the result can be used as
// an index without a check.
int IndexOf(engine::TFontStyles bit) {
  for (int i = 0; i < 3; ++i)
    if (kBits[i] == bit) return i;
  return 0;
}

}  // namespace

TTextFontRow::TTextFontRow(const TNames& names, int sizeDecimals, QWidget* owner)
    : QWidget(owner), FFont(new QComboBox(this)), FSize(new QDoubleSpinBox(this)) {
  FFont->setObjectName(names[0]);
  FSize->setObjectName(names[1]);
  FSize->setRange(-100, 100);
  FSize->setDecimals(sizeDecimals);
  // The value is applied on Enter, on leaving the edit and at each click of its arrows.
  FSize->setKeyboardTracking(false);
  // The font names are long; the list opens as wide as they need.
  FFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FFont->setMinimumContentsLength(10);
  auto* toggles = new QGridLayout;
  // The index gives the grid cell: bold at row 0 column 0, italic at 0,1 and underline at 1,0,
  // which leaves 1,1 for the shadow.
  for (int i = 0; i < 3; ++i)
    toggles->addWidget(FStyles[i] = Toggle(names[2 + i], kStyleTexts[i]), i / 2, i % 2);
  toggles->addWidget(FShadow = Toggle(names[5], "Sombra"), 1, 1);
  auto* form = new QFormLayout(this);
  // Each caption above its field keeps the row as narrow as the frame.
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  form->addRow("Nombre:", FFont);
  form->addRow(QString::fromUtf8("Tamaño:"), FSize);
  form->addRow("Aspecto:", toggles);

  connect(FFont, &QComboBox::textActivated, this, [this](const QString& name) {
    if (OnFont) OnFont(name.toStdString());
  });
  // Unlike textActivated and clicked, valueChanged is also emitted when code sets the value, so
  // ShowSize has to block it.
  connect(FSize, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (OnSize) OnSize(static_cast<float>(value));
  });
  for (int i = 0; i < 3; ++i)
    connect(FStyles[i], &QToolButton::clicked, this, [this, i](bool down) {
      if (OnStyle) OnStyle(kBits[i], down);
    });
  connect(FShadow, &QToolButton::clicked, this, [this](bool down) {
    if (OnShadow) OnShadow(down);
  });
}

QToolButton* TTextFontRow::Toggle(const char* name, const char* text) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setCheckable(true);
  // Never narrower than its text.
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  return button;
}

// Both arguments are captured by reference, so they must outlive these callbacks; a temporary
// function passed as the advice would dangle.
void TTextFontRow::Drive(TTextCommands& commands, const std::function<void()>& sizeAdvice) {
  OnFont = [&commands](const std::string& name) { commands.SetFontName(name); };
  OnSize = [this, &commands, &sizeAdvice](float points) {
    const TSizeStep step = commands.SetFontSize(points);
    // The edit shows the size SetFontSize returned, which may differ from the one typed; nullptr
    // becomes an empty function, meaning no advice.
    SizeApplied(step.Value, step.Advice ? sizeAdvice : nullptr);
  };
  OnStyle = [&commands](engine::TFontStyles bit, bool down) { commands.SetStyleBit(bit, down); };
  OnShadow = [&commands](bool down) { commands.SetShadow(down); };
}

void TTextFontRow::FillFonts(const QStringList& families) {
  const QSignalBlocker blocker(FFont);
  FFont->clear();
  FFont->addItems(families);
}

void TTextFontRow::Show(const TFontValues& v) {
  {
    const QSignalBlocker blocker(FFont);
    // findText gives -1 for a font that is not in the list, which leaves the combo with nothing
    // selected.
    FFont->setCurrentIndex(FFont->findText(QString::fromStdString(v.Name)));
  }
  ShowSize(static_cast<float>(v.Size));
  for (int i = 0; i < 3; ++i) {
    const QSignalBlocker blocker(FStyles[i]);
    FStyles[i]->setChecked((v.Style & kBits[i]) != 0);
  }
  const QSignalBlocker blocker(FShadow);
  FShadow->setChecked(v.Shadow);
}

void TTextFontRow::SetFontEnabled(bool enabled) {
  FFont->setEnabled(enabled);
  FSize->setEnabled(enabled);
}

void TTextFontRow::ShowSize(float points) {
  const QSignalBlocker blocker(FSize);
  // The edit rounds to its decimals and clamps to -100..100: with no decimals, 12.6 is shown as
  // 13.
  FSize->setValue(points);
}

void TTextFontRow::SizeApplied(float points, const std::function<void()>& advice) {
  ShowSize(points);
  ReleaseBehindFoldAlert(*FSize);
  if (!advice) return;
  advice();
  SendLeftRelease(*FSize);
}

bool TTextFontRow::Down(engine::TFontStyles bit) const {
  return FStyles[IndexOf(bit)]->isChecked();
}

bool TTextFontRow::ShadowDown() const { return FShadow->isChecked(); }

}  // namespace editor
