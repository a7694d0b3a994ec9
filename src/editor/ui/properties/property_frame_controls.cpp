/*
 * Builds the property frame's groups of controls as plain widgets, with captions, ranges and
 * starting states but no handlers. Each public function returns only its outer widget, so the
 * inner controls are reached by the object names given here; changing a name breaks any lookup
 * that uses it. Small local helpers make the named buttons, radios and colour rows that the groups
 * are put together from. Qt's parent and child ownership frees everything along with the owner.
 */
#include "editor/ui/properties/property_frame_controls.h"
#include "foundation/ui/named_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace editor {
namespace {

using foundation::NamedControl;

// Captions are decoded as UTF-8 because many carry accents, as in "Aplicar a toda la página".
QPushButton* Button(QWidget* owner, const char* name, const char* text) {
  return NamedControl(new QPushButton(QString::fromUtf8(text), owner), name);
}

QRadioButton* Radio(QWidget* owner, const char* name, const char* text) {
  return NamedControl(new QRadioButton(QString::fromUtf8(text), owner), name);
}

// A label does not paint its own background by default; with auto fill on, it shows the background
// colour of its palette, which makes it a 16 by 16 swatch.
QLabel* Led(QWidget* owner, const char* name) {
  auto* led = NamedControl(new QLabel(owner), name);
  led->setFixedSize(16, 16);
  led->setAutoFillBackground(true);
  return led;
}

QWidget* Panel(QWidget* owner, const char* name) { return NamedControl(new QWidget(owner), name); }

// A colour LED beside the button that changes it.
QWidget* ColorRow(QWidget* owner, const char* led, const char* button, const char* text) {
  auto* row = new QWidget(owner);
  auto* layout = new QHBoxLayout(row);
  // Without this the row's own margins would add to those of the layout around it and indent it.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Led(row, led));
  layout->addWidget(Button(row, button, text));
  return row;
}

// The shape shared by the border and shadow groups: a colour row, then one button for the page and
// one for all pages. The two captions are fixed here, so callers differ only in the colour caption
// and the names, which keep the two sets apart.
QWidget* CopyControls(QWidget* owner, const char* led, const char* colorButton,
                      const char* colorText, const char* pageButton, const char* allButton) {
  auto* panel = new QWidget(owner);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ColorRow(panel, led, colorButton, colorText));
  layout->addWidget(Button(panel, pageButton, "Aplicar a toda la página"));
  layout->addWidget(Button(panel, allButton, "Aplicar a todas las páginas"));
  return panel;
}

}  // namespace

// The outer panel has no object name, only its contents do. The three modes exclude one another
// because they are radio buttons with the same parent; none is checked here, so the starting mode
// has to be set from outside.
QWidget* PictureControls(QWidget* owner) {
  auto* panel = new QWidget(owner);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* modes = NamedControl(new QGroupBox(panel), "PColorMode");
  auto* modeLayout = new QVBoxLayout(modes);
  modeLayout->addWidget(Radio(modes, "RGB", "Color"));
  modeLayout->addWidget(Radio(modes, "blackAndWhite", "Blanco y negro"));
  modeLayout->addWidget(Radio(modes, "sepia", "Sepia"));
  layout->addWidget(modes);
  layout->addWidget(
      NamedControl(new QCheckBox(QString::fromUtf8("Automejora de imagen"), panel), "CBHistogram"));
  layout->addWidget(Button(panel, "BtnRedeye", "Anti ojos rojos"));
  return panel;
}

QWidget* FormaControls(QWidget* owner) {
  QWidget* panel = Panel(owner, "PEditForma");
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(ColorRow(panel, "ColorBrushEMF", "BBrushColor", "Color de relleno"));
  layout->addWidget(ColorRow(panel, "ColorPenEMF", "BPenColor", "Color de trazo"));
  return panel;
}

QWidget* CalendarControls(QWidget* owner) {
  QWidget* panel = Panel(owner, "PEditCalendar");
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(
      NamedControl(new QCheckBox(QString::fromUtf8("Mostrar semanas"), panel), "CBShowSemanas"));
  auto* days = NamedControl(new QGroupBox(QString::fromUtf8("Personalización de dias"), panel),
                            "PCalendarDays");
  // A checkable group box starts checked, and unchecking it disables everything inside, so its
  // check mark switches the whole day editor on or off.
  days->setCheckable(true);
  auto* form = new QFormLayout(days);
  auto* day = NamedControl(new QSpinBox(days), "SECalendarDay");
  // The range is the same for every month, so 31 can be entered for a month of 30 days.
  day->setRange(1, 31);
  form->addRow(QString::fromUtf8("Dia:"), day);
  form->addRow(QString::fromUtf8("Texto:"), NamedControl(new QLineEdit(days), "SECalendarText"));
  auto* clipLabel = NamedControl(new QLabel(QString::fromUtf8("Dibujo:"), days), "LCalendarClip");
  auto* clips = NamedControl(new QComboBox(days), "CBCalendarClip");
  form->addRow(clipLabel, clips);
  // The label is hidden along with the combo, as it would otherwise stay behind alone. An explicit
  // hide lasts when the panel is shown, so both need showing by name.
  clipLabel->hide();
  clips->hide();
  form->addRow(Button(days, "BCalendarAddEvent", "Añadir evento"));
  form->addRow(Button(days, "BCalendarAddHoliday", "Añadir festivo"));
  form->addRow(Button(days, "BcalendarReset", "Volver a dia normal"));
  layout->addWidget(days);
  return panel;
}

// The names for one page and for all pages differ only in the final "s": "BApliBorde" and
// "BApliBordes".
QWidget* BorderCopyControls(QWidget* owner) {
  return CopyControls(owner, "ColorMarc", "BColorBorde", "Color del borde", "BApliBorde",
                      "BApliBordes");
}

// As with the border, "BApliShadow" is the page button and "BApliShadows" the one for all pages.
QWidget* ShadowCopyControls(QWidget* owner) {
  return CopyControls(owner, "ColorShadow", "BColorSombra", "Color de la sombra", "BApliShadow",
                      "BApliShadows");
}

// Two separate group boxes give two independent choices: radio buttons exclude only those with the
// same parent. So "A las páginas posteriores" can be combined with "Pliegues pares"; in a single
// box, picking one would clear the other.
QWidget* BackgroundRangeControls(QWidget* owner) {
  QWidget* panel = Panel(owner, "PFondosRange");
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(new QLabel(QString::fromUtf8("Aplicar este fondo:"), panel));
  auto* range = new QGroupBox(panel);
  auto* rangeLayout = new QVBoxLayout(range);
  rangeLayout->addWidget(Radio(range, "RBAllPages", "A todas las páginas"));
  rangeLayout->addWidget(Radio(range, "RBPreviousPages", "A las páginas anteriores"));
  rangeLayout->addWidget(Radio(range, "RBNextPages", "A las páginas posteriores"));
  auto* parity = new QGroupBox(panel);
  auto* parityLayout = new QVBoxLayout(parity);
  parityLayout->addWidget(Radio(parity, "RBBothSpreads", "Pliegues pares e impares"));
  parityLayout->addWidget(Radio(parity, "RBEvenSpreads", "Pliegues pares"));
  parityLayout->addWidget(Radio(parity, "RBOddSpreads", "Pliegues impares"));
  // Starts with the widest choice, all pages and both kinds of spread. The results of findChild
  // are used unchecked, so these names must match the ones given to the radios above.
  range->findChild<QRadioButton*>("RBAllPages")->setChecked(true);
  parity->findChild<QRadioButton*>("RBBothSpreads")->setChecked(true);
  layout->addWidget(range);
  layout->addWidget(parity);
  layout->addWidget(Button(panel, "BApplyFondo", "Aplicar"));
  // The stretch takes up the spare height, keeping the controls together at the top.
  layout->addStretch();
  return panel;
}

}  // namespace editor
