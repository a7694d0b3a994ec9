/*
 * Builds the property tabs once and afterwards works as a view over FModel: the controls send
 * their edits to the model, FArrangement or FCommands, and the model answers through the Show
 * methods, which write values back. The tabs are built first in the constructor, because the
 * margin pass and the font lists work on controls that must exist by then. One index runs through
 * the name and caption tables, FTabs, the pager and TPropertyTab, so their orders have to agree.
 * FInstance returns to null when the frame is destroyed.
 */
#include "editor/ui/frame_bitmap_he.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "album/calendar/calendar_shape.h"
#include "album/effects/texture_data.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/ui/bubble_panel.h"
#include "editor/ui/frame_commands.h"
#include "editor/ui/framing_tab.h"
#include "editor/ui/memo_panel.h"
#include "editor/ui/position_controls.h"
#include "editor/ui/property_frame_controls.h"
#include "editor/ui/slider_edit.h"
#include "editor/ui/text_panel.h"
#include "platform/delphi_math.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

// Entries stand in TPropertyTab order: ActiveTab casts a position straight to the enum and
// FocusPanelText casts back, so position 2, PEditar, has to be Ajustes. A new tab needs an entry
// here, one in kTabCaptions and one in the content list of BuildTabs, all at the same position.
constexpr const char* kTabNames[kPropertyTabCount] = {"PEncuadre", "PPosition", "PEditar", "PMarc",
                                                      "PShadow",   "PFondos",   "PTrash"};
constexpr const char* kTabCaptions[kPropertyTabCount] = {
    "Encuadre", "Posición", "Ajustes", "Bordes", "Sombra", "Fondos", "Eliminar"};

// The frame's width in its pane: every tab's controls are laid out to fit it.
constexpr int kFrameWidth = 260;

// A slider with its value box, and the box's unit.
TSliderEdit* Slider(QWidget* owner, const char* name, int min, int max, const char* unit) {
  return new TSliderEdit(name, min, max, QString::fromUtf8(unit), owner);
}

// The caption above its slider, and the slider's "Reset" beside it when it has one.
QWidget* SliderRow(QWidget* owner, const char* caption, TSliderEdit* slider,
                   const char* reset = nullptr) {
  auto* row = new QWidget(owner);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(QString::fromUtf8(caption), row), 0, 0, 1, 2);
  // The slider was made with the surrounding tab or panel as its parent; under the row it hides
  // and shows together with its caption and button.
  slider->setParent(row);
  grid->addWidget(slider, 1, 0);
  if (reset) {
    auto* button = new QPushButton(QStringLiteral("Reset"), row);
    button->setObjectName(QString::fromLatin1(reset));
    grid->addWidget(button, 1, 1);
  }
  return row;
}

// A tab's controls, scrolled when the frame is lower than they are.
QScrollArea* TabPage(QWidget* content, const char* name) {
  auto* page = new QScrollArea;
  page->setObjectName(QString::fromLatin1(name));
  page->setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's width, and with the horizontal bar off anything that cannot
  // shrink to it is cut off instead of scrolled.
  page->setWidgetResizable(true);
  page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->setWidget(content);
  return page;
}

QSpinBox* MillimetreEdit(QWidget* owner, const char* name) {
  // Whole millimetres only, so WriteIfDiffers rounds a shape's fractions before writing. setValue
  // clamps to this range: 1200 would show as 1000.
  auto* edit = new QSpinBox(owner);
  edit->setObjectName(name);
  edit->setRange(-1000, 1000);
  edit->setSuffix(" mm.");
  return edit;
}

QCheckBox* Check(QWidget* owner, const char* name, const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text), owner);
  box->setObjectName(name);
  return box;
}

// Writes without feeding the value back through the control's handlers.
template <class T, class V>
void Write(T* control, V value) {
  const QSignalBlocker blocker(control);
  control->setValue(value);
}

void WriteChecked(QCheckBox* box, bool checked) {
  const QSignalBlocker blocker(box);
  box->setChecked(checked);
}

// Only an editor whose value differs is written.
void WriteIfDiffers(QSpinBox* edit, float value) {
  // The comparison uses the rounded value: 12.3 becomes 12, so a box already showing 12 is not
  // touched, while one showing 11 is set to 12. The box can therefore show less precision than the
  // shape holds.
  const int whole = static_cast<int>(platform::DelphiRound(value));
  if (edit->value() != whole) Write(edit, whole);
}

// The panels nest three and four deep: thin margins keep their controls within the frame.
void TightenMargins(QWidget& frame) {
  constexpr int kMargin = 3;
  // findChildren searches all depths, so nested panels are reached too. Margins are only ever
  // lowered: 9 becomes 3, and 0 stays 0. Layouts created after this call keep their own margins.
  for (QLayout* layout : frame.findChildren<QLayout*>()) {
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(std::min(m.left(), kMargin), std::min(m.top(), kMargin),
                               std::min(m.right(), kMargin), std::min(m.bottom(), kMargin));
  }
}

}  // namespace

TFrameBitmapHE* TFrameBitmapHE::FInstance = nullptr;

// The arguments count only when the frame is created. While it lives, a later call returns it
// unchanged, even for another panel or another mail callback. On creation the panel must not be
// null, since its layout is read.
TFrameBitmapHE* TFrameBitmapHE::GetPropertyEditor(QWidget* panel,
                                                  TPropertyFrameModel::TDiagnosticMail mail) {
  if (FInstance) return FInstance;
  FInstance = new TFrameBitmapHE(panel, std::move(mail));
  // The frame fills the panel.
  QLayout* layout = panel->layout();
  if (!layout) {
    layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(FInstance);
  return FInstance;
}

QSize TFrameBitmapHE::sizeHint() const { return {kFrameWidth, FPager->sizeHint().height()}; }

QSize TFrameBitmapHE::minimumSizeHint() const {
  return {kFrameWidth, FPager->minimumSizeHint().height()};
}

TFrameBitmapHE::TFrameBitmapHE(QWidget* panel, TPropertyFrameModel::TDiagnosticMail mail)
    : QWidget(panel), FModel(*this, std::move(mail)) {
  setObjectName("TFrameBitmapHE");
  BuildTabs();
  TightenMargins(*this);
  // ShowLayout and ShowBitmapValues go through this pointer unchecked, so no shape may be shown
  // before it is set.
  FCommands = new TFrameCommands(*this, FModel);
  FillFontLists();
}

TFrameBitmapHE::~TFrameBitmapHE() {
  // The frame can be deleted with its parent panel. Clearing the pointer lets the next
  // GetPropertyEditor build a new frame instead of returning a dead one.
  if (FInstance == this) FInstance = nullptr;
}

void TFrameBitmapHE::BuildTabs() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPager = new QTabWidget(this);
  FPager->setObjectName("POptions");
  FPager->setTabPosition(QTabWidget::West);
  layout->addWidget(FPager);
  FFramingTab = new TFramingTab(FModel, this);
  // Listed in tab order to match kTabNames. A braced list is evaluated left to right, so the tabs
  // are built in this order too.
  QWidget* content[kPropertyTabCount] = {FFramingTab, PositionTab(), SettingsTab(),
                                         BorderTab(), ShadowTab(),   BackgroundRangeControls(this),
                                         TrashTab()};
  for (int i = 0; i < kPropertyTabCount; ++i) {
    FTabs[i] = TabPage(content[i], kTabNames[i]);
    FPager->addTab(FTabs[i], QString::fromUtf8(kTabCaptions[i]));
  }
}

QWidget* TFrameBitmapHE::PositionTab() {
  auto* tab = new QWidget(this);
  auto* form = new QFormLayout(tab);
  FLeft = MillimetreEdit(tab, "SEleft");
  FTop = MillimetreEdit(tab, "SETop");
  FWidth = MillimetreEdit(tab, "SEWidth");
  FHeight = MillimetreEdit(tab, "SEHeight");
  TSliderEdit* angle = Slider(tab, "SEAngle", 0, 360, "");
  FAngle = angle->Slider();
  FLock = Check(tab, "CBAnclat", "Bloquear posición");
  form->addRow("Pos. horz.:", FLeft);
  form->addRow("Pos. vert.:", FTop);
  form->addRow("Ancho:", FWidth);
  form->addRow("Alto:", FHeight);
  form->addRow(QString::fromUtf8("Ángulo:"), angle);
  form->addRow(FLock);
  auto* back = new QPushButton(QString::fromUtf8("Enviar atrás"), tab);
  back->setObjectName("BSendtoback");
  auto* front = new QPushButton(QString::fromUtf8("Traer adelante"), tab);
  front->setObjectName("BBringtofront");
  form->addRow(back);
  form->addRow(front);
  // The controls are passed by position and the first four share a type, so swapping two of them
  // would still compile but tie a box to the wrong side of the shape.
  auto* controls = new TPositionControls(
      FArrangement, {FLeft, FTop, FWidth, FHeight, FAngle, FLock, back, front}, tab);
  controls->OnFitToPhotoEnabled = [this](bool on) { FFramingTab->SetFitToPhotoEnabled(on); };
  return tab;
}

QWidget* TFrameBitmapHE::SettingsTab() {
  auto* tab = new QWidget(this);
  auto* column = new QVBoxLayout(tab);
  const std::filesystem::path textures = album::TTextureData::GetTexturesDir();
  FMemoPanel = new TMemoPanel(FModel, textures, tab);
  FTextPanel = new TTextPanel(FModel, textures, tab);
  FBubblePanel = new TBubblePanel(FModel, textures, tab);
  for (QWidget* panel : std::initializer_list<QWidget*>{FMemoPanel, FTextPanel, FBubblePanel}) {
    panel->hide();
    column->addWidget(panel);
  }
  // OnTextSizeAdvice is read when the advice is given, so it can be set after the frame was built,
  // and an unset one is skipped. The bubble panel gets no such callback.
  const auto advice = [this] {
    if (OnTextSizeAdvice) OnTextSizeAdvice();
  };
  FMemoPanel->OnSizeAdvice = advice;
  FTextPanel->OnSizeAdvice = advice;
  column->addWidget(PicturePanel(tab));
  column->addWidget(CalendarControls(tab));
  column->addStretch(1);
  return tab;
}

// "PEditBitmap": the transparency, then the vector shape's colours or the image adjustments,
// then the blur.
QWidget* TFrameBitmapHE::PicturePanel(QWidget* owner) {
  auto* panel = new QWidget(owner);
  panel->setObjectName("PEditBitmap");
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  // The range stops at 90, so this slider cannot ask for full transparency.
  TSliderEdit* transparency = Slider(panel, "edtransp", 0, 90, "%");
  FTransparency = transparency->Slider();
  column->addWidget(SliderRow(panel, "Transp.", transparency, "JvXPButton14"));
  column->addWidget(FormaControls(panel));
  auto* image = new QWidget(panel);
  image->setObjectName("PeditIma");
  auto* imageColumn = new QVBoxLayout(image);
  imageColumn->setContentsMargins(0, 0, 0, 0);
  TSliderEdit* brightness = Slider(image, "edBrillo", -50, 50, "%");
  TSliderEdit* saturation = Slider(image, "edSat", -50, 50, "%");
  TSliderEdit* contrast = Slider(image, "edCont", -50, 50, "%");
  FBrightness = brightness->Slider();
  FSaturation = saturation->Slider();
  FContrast = contrast->Slider();
  imageColumn->addWidget(SliderRow(image, "Brillo", brightness, "BresetBrillo"));
  imageColumn->addWidget(SliderRow(image, "Saturación", saturation, "JvXPButton13"));
  imageColumn->addWidget(SliderRow(image, "Contraste", contrast, "JvXPButton5"));
  imageColumn->addWidget(PictureControls(image));
  column->addWidget(image);
  TSliderEdit* blur = Slider(panel, "teBlur", 0, 10, "%");
  FBlur = blur->Slider();
  QWidget* blurRow = SliderRow(panel, "Desenfoque", blur, "JvXPButton15");
  blurRow->setObjectName("PBlur");
  column->addWidget(blurRow);
  return panel;
}

void TFrameBitmapHE::FillFontLists() {
  const QStringList families = QFontDatabase::families();
  FMemoPanel->FillFonts(families);
  FTextPanel->FillFonts(families);
  FBubblePanel->FillFonts(families);
}

void TFrameBitmapHE::FocusPanelText(QWidget& panel, const std::function<void()>& focus) {
  // The tab is switched and the panel shown before the focus is requested, since Qt gives no
  // keyboard focus to a hidden widget and SettingsTab leaves the panels hidden.
  FPager->setCurrentWidget(FTabs[static_cast<int>(TPropertyTab::Ajustes)]);
  panel.show();
  panel.raise();
  focus();
}

void TFrameBitmapHE::FocusMemoText() {
  FocusPanelText(*FMemoPanel, [this] { FMemoPanel->FocusText(); });
}

void TFrameBitmapHE::FocusTextContent() {
  FocusPanelText(*FTextPanel, [this] { FTextPanel->FocusText(); });
}

void TFrameBitmapHE::FocusBubbleText() {
  FocusPanelText(*FBubblePanel, [this] { FBubblePanel->FocusText(); });
}

void TFrameBitmapHE::ForgetMemoGradient() { FMemoPanel->ForgetGradient(); }

// The casts are unchecked: kind must be the shape's real type, or a panel would read the wrong
// object. A kind not listed here does nothing.
void TFrameBitmapHE::ShowPanel(TShapeKind kind, engine::TdtpShape& shape) {
  if (kind == TShapeKind::Memo) FMemoPanel->Load(static_cast<album::TMemoShape&>(shape));
  if (kind == TShapeKind::Text) FTextPanel->Load(static_cast<album::TTextShape&>(shape));
  if (kind == TShapeKind::Bubble) FBubblePanel->Load(static_cast<album::TBubbleShape&>(shape));
  if (kind == TShapeKind::Calendar)
    FCommands->ShowCalendar(static_cast<album::TCalendarShape&>(shape));
}

QWidget* TFrameBitmapHE::BorderTab() {
  auto* tab = new QWidget(this);
  auto* column = new QVBoxLayout(tab);
  FBorder = Check(tab, "CBMarcVisible", "Aplicar borde");
  // The width starts at 1 mm; having no border is expressed by the check box, not by a width of 0.
  TSliderEdit* width = Slider(tab, "edWidth", 1, 10, "mm.");
  FBorderWidth = width->Slider();
  column->addWidget(FBorder);
  column->addWidget(SliderRow(tab, "Grosor:", width));
  column->addWidget(BorderCopyControls(tab));
  column->addStretch(1);
  return tab;
}

QWidget* TFrameBitmapHE::ShadowTab() {
  auto* tab = new QWidget(this);
  auto* column = new QVBoxLayout(tab);
  FShadow = Check(tab, "CBShadowVisible", "Aplicar sombra");
  // The offsets run both ways from 0, so the sign picks the side the shadow falls on. The blur
  // below is the shadow's own, kept apart from the picture's FBlur.
  TSliderEdit* x = Slider(tab, "edDeltax", -10, 10, "");
  TSliderEdit* y = Slider(tab, "edDeltay", -10, 10, "");
  TSliderEdit* blur = Slider(tab, "edshadowdif", 0, 40, "");
  TSliderEdit* intensity = Slider(tab, "edshadowint", 0, 100, "");
  FShadowX = x->Slider();
  FShadowY = y->Slider();
  FShadowBlur = blur->Slider();
  FShadowIntensity = intensity->Slider();
  column->addWidget(FShadow);
  column->addWidget(SliderRow(tab, "Difusión", blur));
  column->addWidget(SliderRow(tab, "Intensidad", intensity));
  column->addWidget(SliderRow(tab, "Horizontal", x));
  column->addWidget(SliderRow(tab, "Vertical", y));
  column->addWidget(ShadowCopyControls(tab));
  column->addStretch(1);
  return tab;
}

QWidget* TFrameBitmapHE::TrashTab() {
  auto* tab = new QWidget(this);
  auto* column = new QVBoxLayout(tab);
  FTrash = new QPushButton(QStringLiteral("Eliminar"), tab);
  FTrash->setObjectName("btnTrash");
  column->addWidget(FTrash);
  column->addStretch(1);
  connect(FTrash, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("btnTrashClick", [this] { btnTrashClick(); }); });
  return tab;
}

void TFrameBitmapHE::btnTrashClick() {
  // The Delete key comes here too, and only does what the button would.
  if (FPager->isTabVisible(static_cast<int>(TPropertyTab::Eliminar)) && FTrash->isEnabled() &&
      GetShape())
    FArrangement.Delete();
}

void TFrameBitmapHE::FocusEditor(bool focus) {
  // False is ignored: it does not take the focus away from the frame.
  if (!focus) return;
  // Pending events run first because they may still show, hide or enable the frame, and the check
  // below should see the result. Other handlers can run inside this call.
  QApplication::processEvents();
  if (isVisible() && isEnabled()) setFocus();
}

void TFrameBitmapHE::ShowFrame() {
  setEnabled(true);
  setVisible(true);
}

TPropertyTab TFrameBitmapHE::ActiveTab() const {
  for (int i = 0; i < kPropertyTabCount; ++i)
    if (FPager->currentWidget() == FTabs[i]) return static_cast<TPropertyTab>(i);
  // Reached when the pager has no current tab, for then no entry of FTabs matches.
  return TPropertyTab::Encuadre;
}

void TFrameBitmapHE::ShowLayout(const TPropertyLayout& layout) {
  // Visibility goes first: hiding the current tab makes QTabWidget move to another one by itself,
  // and the index set next then has the last word. When the layout's active tab is not offered,
  // the pager's own choice stands.
  for (int i = 0; i < kPropertyTabCount; ++i) FPager->setTabVisible(i, layout.Tabs[i]);
  if (layout.Tab(layout.ActiveTab)) FPager->setCurrentIndex(static_cast<int>(layout.ActiveTab));
  FPager->setVisible(layout.PagerVisible);
  FLeft->setEnabled(layout.LeftTopEnabled);
  FTop->setEnabled(layout.LeftTopEnabled);
  FWidth->setEnabled(layout.SizeEnabled);
  FHeight->setEnabled(layout.SizeEnabled);
  FAngle->setEnabled(layout.AngleEnabled);
  FFramingTab->ShowLayout(layout);
  // An empty TrashEnabled leaves the button as it was, which is not the same as false.
  if (layout.TrashEnabled) FTrash->setEnabled(*layout.TrashEnabled);
  FMemoPanel->setVisible(layout.MemoPanel);
  FTextPanel->setVisible(layout.TextPanel);
  FBubblePanel->setVisible(layout.BubblePanel);
  FCommands->ShowLayout(layout);
}

void TFrameBitmapHE::ShowBitmapValues(const TBitmapValues& v) {
  Write(FBrightness, v.Brightness);
  Write(FSaturation, v.Saturation);
  Write(FContrast, v.Contrast);
  WriteChecked(FBorder, v.Border);
  Write(FBorderWidth, v.BorderWidth);
  WriteChecked(FShadow, v.Shadow);
  Write(FShadowX, v.ShadowX);
  Write(FShadowY, v.ShadowY);
  Write(FShadowBlur, v.ShadowBlur);
  Write(FShadowIntensity, v.ShadowIntensity);
  Write(FBlur, v.Blur);
  FCommands->ShowBitmapValues(v);
}

void TFrameBitmapHE::ShowFormaColors(platform::TColor brush, platform::TColor pen) {
  FCommands->ShowFormaColors(brush, pen);
}

void TFrameBitmapHE::ShowCommonValues(const TCommonValues& v) {
  Write(FTransparency, v.Transparency);
  WriteChecked(FLock, v.Locked);
  ShowPosition(v.Position);
}

// Dragging or typing can bring the same position back repeatedly, so a control that already shows
// its value is left alone.
void TFrameBitmapHE::ShowPosition(const TShapePosition& p) {
  WriteIfDiffers(FLeft, p.Left);
  WriteIfDiffers(FTop, p.Top);
  WriteIfDiffers(FWidth, p.Width);
  WriteIfDiffers(FHeight, p.Height);
  if (FAngle->value() != p.Angle) Write(FAngle, p.Angle);
}

}  // namespace editor
