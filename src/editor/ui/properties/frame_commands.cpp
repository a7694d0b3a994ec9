/*
 * Links the property frame's controls, looked up by object name, to the editing commands for the
 * current shape. A user action reads the whole group of controls it belongs to and sends those
 * values on through FAdjust, TFrameDressing, TBackgroundCopy or TCalendarEditing. In the other
 * direction the Show methods write a loaded shape's values with signals blocked, so that loading
 * does not run commands. The colour labels are more than display: they store the chosen border and
 * shadow colours, which the apply methods read back.
 */
#include "editor/ui/properties/frame_commands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "album/calendar/calendar_clips.h"
#include "album/calendar/calendar_shape.h"
#include "album/shapes/background.h"
#include "editor/properties/background_copy.h"
#include "editor/properties/calendar_editing.h"
#include "editor/properties/frame_dressing.h"
#include "editor/properties/frame_guard.h"
#include "editor/properties/property_frame_texts.h"
#include "editor/ui/colours/color_led.h"
#include "editor/ui/window/qt_progress_view.h"
#include "platform/ui/bitmap32_image.h"

namespace editor {
namespace {

// Dynamic property in which a label keeps its exact colour value; the palette only displays it.
constexpr const char* kColorProperty = "ledColor";

// TColor holds red in its lowest byte, then green, then blue. For 0x336699 this gives red 0x99 =
// 153, green 0x66 = 102 and blue 0x33 = 51.
QColor ToQColor(platform::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void SetLed(QLabel* led, platform::TColor color) {
  led->setProperty(kColorProperty, static_cast<uint>(color));
  QPalette palette = led->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  led->setPalette(palette);
}

platform::TColor LedColor(const QLabel* led) {
  // A label that SetLed has not yet written has no such property, and toUInt then gives 0, which
  // is black.
  return static_cast<platform::TColor>(led->property(kColorProperty).toUInt());
}

std::optional<platform::TColor> AskColorDialog(QWidget* parent, platform::TColor current) {
  platform::TColor color = current;
  // A cancelled dialog yields nullopt and not the current colour, so callers can tell "no choice"
  // from choosing the same colour again.
  if (!SelectColor(parent, color)) return std::nullopt;
  return color;
}

// Another long command shows the hourglass.
bool Hourglass() {
  // Null when no override cursor is set.
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

template <class T, class V>
void Write(T* control, V value) {
  const QSignalBlocker blocker(control);
  control->setValue(value);
}

void WriteChecked(QAbstractButton* button, bool checked) {
  const QSignalBlocker blocker(button);
  button->setChecked(checked);
}

}  // namespace

TFrameCommands::TFrameCommands(QWidget& frame, TPropertyFrameModel& model)
    : QObject(&frame), ChooseColor(AskColorDialog), FFrame(frame), FModel(model), FAdjust(model) {
  ConnectPicture();
  ConnectBorder();
  ConnectShadow();
  ConnectBackground();
  ConnectCalendar();
  FillCalendarClips();
}

// Defaulted here, where TQtProgressView is complete, so that the unique_ptr can delete it.
TFrameCommands::~TFrameCommands() = default;

template <class T>
T* TFrameCommands::Find(const char* name) const {
  // Searches all descendants and gives null when the name is missing or belongs to another class.
  // Callers use the result without a test, so renaming a control or changing its type in the frame
  // means changing it here too.
  return FFrame.findChild<T*>(QString::fromLatin1(name));
}

void TFrameCommands::ConnectPicture() {
  // valueChanged also fires when code sets a slider, so loading values into it needs blocked
  // signals. The buttons below use clicked, which setChecked does not emit.
  for (const char* name : {"edBrillo", "edSat", "edCont"})
    connect(Find<QSlider>(name), &QSlider::valueChanged, this,
            [this] { ApplyColourAdjustments(); });
  for (const char* name : {"RGB", "blackAndWhite", "sepia"})
    connect(Find<QRadioButton>(name), &QRadioButton::clicked, this,
            [this] { ApplyColourAdjustments(); });
  connect(Find<QCheckBox>("CBHistogram"), &QCheckBox::clicked, this,
          [this](bool on) { FAdjust.SetAutoEnhance(on); });
  connect(Find<QSlider>("teBlur"), &QSlider::valueChanged, this,
          [this](int value) { FAdjust.SetBlur(value); });
  connect(Find<QSlider>("edtransp"), &QSlider::valueChanged, this,
          [this](int value) { FAdjust.SetTransparency(value); });
  // The hourglass is looked at when the button is clicked, and OpenRetouch receives the outcome.
  connect(Find<QAbstractButton>("BtnRedeye"), &QAbstractButton::clicked, this,
          [this] { FAdjust.OpenRetouch(Hourglass()); });
  const std::pair<const char*, const char*> resets[] = {{"JvXPButton5", "edCont"},
                                                        {"BresetBrillo", "edBrillo"},
                                                        {"JvXPButton13", "edSat"},
                                                        {"JvXPButton14", "edtransp"},
                                                        {"JvXPButton15", "teBlur"}};
  for (const auto& [button, slider] : resets)
    connect(Find<QAbstractButton>(button), &QAbstractButton::clicked, this,
            [this, slider = slider] { Find<QSlider>(slider)->setValue(0); });
  connect(Find<QAbstractButton>("BBrushColor"), &QAbstractButton::clicked, this, [this] {
    // The brush and pen colours go straight to the shape with the choice, unlike the border and
    // shadow colours, which are applied together with their group.
    if (auto color = ChooseFor("ColorBrushEMF")) FAdjust.SetBrushColor(*color);
  });
  connect(Find<QAbstractButton>("BPenColor"), &QAbstractButton::clicked, this, [this] {
    if (auto color = ChooseFor("ColorPenEMF")) FAdjust.SetPenColor(*color);
  });
}

void TFrameCommands::ConnectBorder() {
  connect(Find<QCheckBox>("CBMarcVisible"), &QCheckBox::clicked, this, [this] { ApplyBorder(); });
  connect(Find<QSlider>("edWidth"), &QSlider::valueChanged, this, [this] {
    // Ticking comes first because ApplyBorder reads the box: otherwise moving the width slider
    // with the box off would send the new width with the border still hidden.
    Tick("CBMarcVisible");
    ApplyBorder();
  });
  connect(Find<QAbstractButton>("BColorBorde"), &QAbstractButton::clicked, this, [this] {
    // The new colour is already in the label here, and ApplyBorder takes it from there. The box is
    // left as it is.
    if (ChooseFor("ColorMarc")) ApplyBorder();
  });
  connect(Find<QAbstractButton>("BApliBorde"), &QAbstractButton::clicked, this,
          [this] { Dressing().ApplyBorderToPages(false); });
  connect(Find<QAbstractButton>("BApliBordes"), &QAbstractButton::clicked, this,
          [this] { Dressing().ApplyBorderToPages(true); });
}

void TFrameCommands::ConnectShadow() {
  connect(Find<QCheckBox>("CBShadowVisible"), &QCheckBox::clicked, this, [this] { ApplyShadow(); });
  for (const char* name : {"edDeltax", "edDeltay", "edshadowdif", "edshadowint"})
    connect(Find<QSlider>(name), &QSlider::valueChanged, this, [this] {
      // As for the border width, the box must be on before ApplyShadow reads it, or the moved
      // slider would apply a disabled shadow.
      Tick("CBShadowVisible");
      ApplyShadow();
    });
  connect(Find<QAbstractButton>("BColorSombra"), &QAbstractButton::clicked, this, [this] {
    if (ChooseFor("ColorShadow")) ApplyShadow();
  });
  connect(Find<QAbstractButton>("BApliShadow"), &QAbstractButton::clicked, this,
          [this] { Dressing().ApplyShadowToPages(false); });
  connect(Find<QAbstractButton>("BApliShadows"), &QAbstractButton::clicked, this,
          [this] { Dressing().ApplyShadowToPages(true); });
}

void TFrameCommands::ConnectBackground() {
  connect(Find<QAbstractButton>("BApplyFondo"), &QAbstractButton::clicked, this,
          [this] { RunGuarded(FModel, "BApplyFondoClick:", [this] { ApplyBackground(); }); });
}

void TFrameCommands::ConnectCalendar() {
  connect(Find<QCheckBox>("CBShowSemanas"), &QCheckBox::clicked, this, [this](bool show) {
    // The document is asked for at each click, since there may be none. The setting goes to the
    // document, not just to the calendar being edited.
    if (FModel.Document()) TCalendarEditing::SetShowWeeksEverywhere(*FModel.Document(), show);
  });
  connect(Find<QSpinBox>("SECalendarDay"), &QSpinBox::valueChanged, this,
          [this] { CalendarDayChanged(); });
  using TDayCommand = void (TCalendarEditing::*)(int, const std::string&, int);
  // Both commands take day, text and clip index in that order, so one handler can serve the two
  // buttons through a member pointer.
  const std::pair<const char*, TDayCommand> adds[] = {
      {"BCalendarAddEvent", &TCalendarEditing::AddEvent},
      {"BCalendarAddHoliday", &TCalendarEditing::AddHoliday}};
  for (const auto& [button, command] : adds)
    connect(Find<QAbstractButton>(button), &QAbstractButton::clicked, this,
            [this, command = command] {
              RunGuarded(FModel, "CalendarDay:", [this, command] {
                album::TCalendarShape* calendar = Calendar();
                if (!calendar) return;
                TCalendarEditing editing(*calendar);
                (editing.*command)(Find<QSpinBox>("SECalendarDay")->value(),
                                   Find<QLineEdit>("SECalendarText")->text().toStdString(),
                                   Find<QComboBox>("CBCalendarClip")->currentIndex());
                // The day in the spin box has not changed, so no valueChanged arrives; this call
                // swaps the add buttons for the reset button.
                CalendarDayChanged();
              });
            });
  connect(Find<QAbstractButton>("BcalendarReset"), &QAbstractButton::clicked, this, [this] {
    RunGuarded(FModel, "BcalendarResetClick:", [this] {
      if (album::TCalendarShape* calendar = Calendar())
        TCalendarEditing(*calendar).Reset(Find<QSpinBox>("SECalendarDay")->value());
      // Again the day stays the same, so the buttons have to be refreshed by hand.
      CalendarDayChanged();
    });
  });
}

// The chooser stays hidden, so days are customised without a picture; it is filled all the same.
void TFrameCommands::FillCalendarClips() {
  auto* clips = Find<QComboBox>("CBCalendarClip");
  const QSize size = clips->iconSize();
  QPixmap blank(size);
  blank.fill(Qt::white);
  // The blank entry takes index 0, so the first clip is at index 1. The add commands pass this
  // index on as it is, which ties their meaning to the order of filling here.
  clips->addItem(QIcon(blank), QString::fromStdString(PropertyFrameText("IDS_47")));
  for (const album::TClipPicture& clip : album::TCalendarClips::Pictures())
    clips->addItem(QIcon(QPixmap::fromImage(
                       platform::Bitmap32AsQImage(clip.Bitmap)
                           .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))),
                   QString::fromStdString(clip.Name));
  clips->setCurrentIndex(0);
}

std::optional<platform::TColor> TFrameCommands::ChooseFor(const char* led) {
  auto* label = Find<QLabel>(led);
  std::optional<platform::TColor> color = ChooseColor(&FFrame, LedColor(label));
  // The label is updated before the caller goes on, because ApplyBorder and ApplyShadow read their
  // colour from it. On cancel it keeps its old colour.
  if (color) SetLed(label, *color);
  return color;
}

void TFrameCommands::Tick(const char* box) {
  auto* check = Find<QCheckBox>(box);
  if (!check->isChecked()) WriteChecked(check, true);
}

void TFrameCommands::ApplyColourAdjustments() {
  using TColorMode = TImageAdjustments::TColorMode;
  // RGB need not be asked: when neither of the other two is on, the mode is Color. All three
  // sliders go along with every change, so a move of one sends the current values of the others as
  // well.
  const TColorMode mode = Find<QRadioButton>("blackAndWhite")->isChecked() ? TColorMode::BlackWhite
                          : Find<QRadioButton>("sepia")->isChecked()       ? TColorMode::Sepia
                                                                           : TColorMode::Color;
  FAdjust.ApplyColourAdjustments(Find<QSlider>("edBrillo")->value(),
                                 Find<QSlider>("edSat")->value(), Find<QSlider>("edCont")->value(),
                                 mode);
}

void TFrameCommands::ApplyBorder() {
  Dressing().ApplyBorder(Find<QCheckBox>("CBMarcVisible")->isChecked(),
                         LedColor(Find<QLabel>("ColorMarc")), Find<QSlider>("edWidth")->value());
}

void TFrameCommands::ApplyShadow() {
  // The shadow is sent as a whole, so one moved slider also resends the other values and the
  // label's colour.
  TShadowSettings s;
  s.Enabled = Find<QCheckBox>("CBShadowVisible")->isChecked();
  s.DeltaX = Find<QSlider>("edDeltax")->value();
  s.DeltaY = Find<QSlider>("edDeltay")->value();
  s.Blur = Find<QSlider>("edshadowdif")->value();
  s.Intensity = Find<QSlider>("edshadowint")->value();
  s.Color = LedColor(Find<QLabel>("ColorShadow"));
  Dressing().ApplyShadow(s);
}

// The program's progress window is made on the first copy.
TFrameDressing TFrameCommands::Dressing() {
  if (!FProgress) FProgress = std::make_unique<TQtProgressView>();
  // The returned object gets a reference to the progress view, which stays in FProgress and
  // outlasts the temporary that callers use at once.
  return TFrameDressing(FModel, *FProgress);
}

void TFrameCommands::ApplyBackground() {
  // The cast also gives null when no shape is being edited, so one test covers both that and a
  // shape of another kind.
  auto* background = dynamic_cast<album::TBackGround*>(FModel.GetShape());
  if (!background || !FModel.Document()) return;
  using TRange = TBackgroundCopy::TRange;
  using TParity = TBackgroundCopy::TParity;
  // Neither the previous nor the next pages chosen means all pages; likewise, below, neither even
  // nor odd means both.
  const TRange range = Find<QRadioButton>("RBPreviousPages")->isChecked() ? TRange::Before
                       : Find<QRadioButton>("RBNextPages")->isChecked()   ? TRange::After
                                                                          : TRange::All;
  const TParity parity = Find<QRadioButton>("RBEvenSpreads")->isChecked()  ? TParity::Even
                         : Find<QRadioButton>("RBOddSpreads")->isChecked() ? TParity::Odd
                                                                           : TParity::Both;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor from a destructor, so it comes back even if the copy throws. Each override
  // that is set must be matched by one restore.
  struct TCursorBack {
    ~TCursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  TBackgroundCopy::Apply(*FModel.Document(), *background, range, parity);
}

album::TCalendarShape* TFrameCommands::Calendar() const {
  // Null when there is no shape or it is not a calendar; callers then do nothing to it.
  return dynamic_cast<album::TCalendarShape*>(FModel.GetShape());
}

void TFrameCommands::CalendarDayChanged() {
  album::TCalendarShape* calendar = Calendar();
  if (!calendar) return;
  // A day with an item can only be reset, and a day without one can only be given an event or a
  // holiday, so the two sets of buttons are never shown together.
  const bool item = TCalendarEditing(*calendar).HasItem(Find<QSpinBox>("SECalendarDay")->value());
  Find<QWidget>("BCalendarAddEvent")->setVisible(!item);
  Find<QWidget>("BCalendarAddHoliday")->setVisible(!item);
  Find<QWidget>("BcalendarReset")->setVisible(item);
}

void TFrameCommands::ShowLayout(const TPropertyLayout& layout) {
  // Any one of these four panels takes the place of the bitmap editing panel.
  const bool textOrCalendar =
      layout.MemoPanel || layout.TextPanel || layout.BubblePanel || layout.CalendarPanel;
  Find<QWidget>("PEditBitmap")->setVisible(!textOrCalendar);
  Find<QWidget>("PeditIma")->setVisible(layout.ImageAdjustVisible);
  // The automatic enhancement box has no flag of its own and follows the one for red eyes.
  Find<QWidget>("CBHistogram")->setVisible(layout.RedEyeVisible);
  Find<QWidget>("BtnRedeye")->setVisible(layout.RedEyeVisible);
  Find<QWidget>("PBlur")->setVisible(layout.BlurVisible);
  Find<QWidget>("PEditForma")->setVisible(layout.FormaColorsVisible);
  Find<QWidget>("PEditCalendar")->setVisible(layout.CalendarPanel);
}

void TFrameCommands::ShowBitmapValues(const TBitmapValues& v) {
  using TColorMode = TBitmapValues::TColorMode;
  // At most one of the three comparisons is true, and the blocked signals keep the writes silent.
  WriteChecked(Find<QRadioButton>("RGB"), v.ColorMode == TColorMode::Color);
  WriteChecked(Find<QRadioButton>("blackAndWhite"), v.ColorMode == TColorMode::BlackWhite);
  WriteChecked(Find<QRadioButton>("sepia"), v.ColorMode == TColorMode::Sepia);
  WriteChecked(Find<QCheckBox>("CBHistogram"), v.AutoEnhance);
  // Needed for more than display: without it, the next border or shadow change would apply the
  // previous shape's colour.
  SetLed(Find<QLabel>("ColorMarc"), v.BorderColor);
  SetLed(Find<QLabel>("ColorShadow"), v.ShadowColor);
}

void TFrameCommands::ShowFormaColors(platform::TColor brush, platform::TColor pen) {
  SetLed(Find<QLabel>("ColorBrushEMF"), brush);
  SetLed(Find<QLabel>("ColorPenEMF"), pen);
}

void TFrameCommands::ShowCalendar(album::TCalendarShape& calendar) {
  WriteChecked(Find<QCheckBox>("CBShowSemanas"), calendar.GetShowWeeks());
  auto* day = Find<QSpinBox>("SECalendarDay");
  // The day now in the spin box is passed in, and the answer holds both the limits and the day to
  // show.
  const TCalendarEditing::TDayRange range = TCalendarEditing(calendar).DayRange(day->value());
  // Narrowing the range can move the value: a box at 31 given a range up to 30 drops to 30 and
  // would emit valueChanged midway. With signals blocked, the buttons are refreshed once, by the
  // call at the end.
  const QSignalBlocker blocker(day);
  // The range precedes the value, because a spin box clamps a value to the limits it has at that
  // moment.
  day->setRange(range.First, range.Last);
  day->setValue(range.Day);
  CalendarDayChanged();
}

}  // namespace editor
