#include "editor/ui/frame_bitmap_he.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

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
#include "editor/ui/text_panel.h"
#include "platform/delphi_math.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

constexpr const char* kTabNames[kPropertyTabCount] = {"PEncuadre", "PPosition", "PEditar", "PMarc",
                                                      "PShadow",   "PFondos",   "PTrash"};
constexpr const char* kTabCaptions[kPropertyTabCount] = {
    "Encuadre", "Posición", "Ajustes", "Bordes", "Sombra", "Fondos", "Eliminar"};

QSlider* Slider(QWidget* owner, const char* name, int min, int max) {
  auto* slider = new QSlider(Qt::Horizontal, owner);
  slider->setObjectName(name);
  slider->setRange(min, max);
  return slider;
}

QSpinBox* MillimetreEdit(QWidget* owner, const char* name) {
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
  const int whole = static_cast<int>(platform::DelphiRound(value));
  if (edit->value() != whole) Write(edit, whole);
}

}  // namespace

TFrameBitmapHE* TFrameBitmapHE::FInstance = nullptr;

TFrameBitmapHE* TFrameBitmapHE::GetPropertyEditor(QWidget* panel,
                                                  TPropertyFrameModel::TDiagnosticMail mail) {
  if (!FInstance) FInstance = new TFrameBitmapHE(panel, std::move(mail));
  return FInstance;
}

TFrameBitmapHE::TFrameBitmapHE(QWidget* panel, TPropertyFrameModel::TDiagnosticMail mail)
    : QWidget(panel), FModel(*this, std::move(mail)) {
  setObjectName("TFrameBitmapHE");
  BuildTabs();
  FCommands = new TFrameCommands(*this, FModel);
  FillFontLists();
}

TFrameBitmapHE::~TFrameBitmapHE() {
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
  QWidget* content[kPropertyTabCount] = {FFramingTab, PositionTab(), SettingsTab(),
                                         BorderTab(), ShadowTab(),   BackgroundRangeControls(this),
                                         TrashTab()};
  for (int i = 0; i < kPropertyTabCount; ++i) {
    FTabs[i] = content[i];
    FTabs[i]->setObjectName(kTabNames[i]);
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
  FAngle = Slider(tab, "SEAngle", 0, 360);
  FLock = Check(tab, "CBAnclat", "Bloquear posición");
  form->addRow("Pos. horz.:", FLeft);
  form->addRow("Pos. vert.:", FTop);
  form->addRow("Ancho:", FWidth);
  form->addRow("Alto:", FHeight);
  form->addRow(QString::fromUtf8("Ángulo:"), FAngle);
  form->addRow(FLock);
  auto* back = new QPushButton(QString::fromUtf8("Enviar atrás"), tab);
  back->setObjectName("BSendtoback");
  auto* front = new QPushButton(QString::fromUtf8("Traer adelante"), tab);
  front->setObjectName("BBringtofront");
  form->addRow(back, front);
  auto* controls = new TPositionControls(
      FArrangement, {FLeft, FTop, FWidth, FHeight, FAngle, FLock, back, front}, tab);
  controls->OnFitToPhotoEnabled = [this](bool on) { FFramingTab->SetFitToPhotoEnabled(on); };
  return tab;
}

QWidget* TFrameBitmapHE::SettingsTab() {
  auto* tab = new QWidget(this);
  auto* form = new QFormLayout(tab);
  FTransparency = Slider(tab, "edtransp", 0, 90);
  FBrightness = Slider(tab, "edBrillo", -50, 50);
  FSaturation = Slider(tab, "edSat", -50, 50);
  FContrast = Slider(tab, "edCont", -50, 50);
  FBlur = Slider(tab, "teBlur", 0, 10);
  form->addRow("Transp.", FTransparency);
  form->addRow("Brillo", FBrightness);
  form->addRow(QString::fromUtf8("Saturación"), FSaturation);
  form->addRow("Contraste", FContrast);
  form->addRow("Desenfoque", FBlur);
  const std::filesystem::path textures = album::TTextureData::GetTexturesDir();
  FMemoPanel = new TMemoPanel(FModel, textures, tab);
  FTextPanel = new TTextPanel(FModel, textures, tab);
  FBubblePanel = new TBubblePanel(FModel, textures, tab);
  for (QWidget* panel : std::initializer_list<QWidget*>{FMemoPanel, FTextPanel, FBubblePanel}) {
    panel->hide();
    form->addRow(panel);
  }
  const auto advice = [this] {
    if (OnTextSizeAdvice) OnTextSizeAdvice();
  };
  FMemoPanel->OnSizeAdvice = advice;
  FTextPanel->OnSizeAdvice = advice;
  form->addRow(PictureControls(tab));
  form->addRow(FormaControls(tab));
  form->addRow(CalendarControls(tab));
  return tab;
}

void TFrameBitmapHE::FillFontLists() {
  const QStringList families = QFontDatabase::families();
  FMemoPanel->FillFonts(families);
  FTextPanel->FillFonts(families);
  FBubblePanel->FillFonts(families);
}

void TFrameBitmapHE::FocusPanelText(QWidget& panel, const std::function<void()>& focus) {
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

void TFrameBitmapHE::ShowPanel(TShapeKind kind, engine::TdtpShape& shape) {
  if (kind == TShapeKind::Memo) FMemoPanel->Load(static_cast<album::TMemoShape&>(shape));
  if (kind == TShapeKind::Text) FTextPanel->Load(static_cast<album::TTextShape&>(shape));
  if (kind == TShapeKind::Bubble) FBubblePanel->Load(static_cast<album::TBubbleShape&>(shape));
  if (kind == TShapeKind::Calendar)
    FCommands->ShowCalendar(static_cast<album::TCalendarShape&>(shape));
}

QWidget* TFrameBitmapHE::BorderTab() {
  auto* tab = new QWidget(this);
  auto* form = new QFormLayout(tab);
  FBorder = Check(tab, "CBMarcVisible", "Aplicar borde");
  FBorderWidth = Slider(tab, "edWidth", 1, 10);
  form->addRow(FBorder);
  form->addRow("Grosor:", FBorderWidth);
  form->addRow(BorderCopyControls(tab));
  return tab;
}

QWidget* TFrameBitmapHE::ShadowTab() {
  auto* tab = new QWidget(this);
  auto* form = new QFormLayout(tab);
  FShadow = Check(tab, "CBShadowVisible", "Aplicar sombra");
  FShadowX = Slider(tab, "edDeltax", -10, 10);
  FShadowY = Slider(tab, "edDeltay", -10, 10);
  FShadowBlur = Slider(tab, "edshadowdif", 0, 40);
  FShadowIntensity = Slider(tab, "edshadowint", 0, 100);
  form->addRow(FShadow);
  form->addRow("Horizontal", FShadowX);
  form->addRow("Vertical", FShadowY);
  form->addRow(QString::fromUtf8("Difusión"), FShadowBlur);
  form->addRow("Intensidad", FShadowIntensity);
  form->addRow(ShadowCopyControls(tab));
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
  if (FPager->isTabVisible(static_cast<int>(TPropertyTab::Eliminar)) && GetShape())
    FArrangement.Delete();
}

void TFrameBitmapHE::FocusEditor(bool focus) {
  if (!focus) return;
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
  return TPropertyTab::Encuadre;
}

void TFrameBitmapHE::ShowLayout(const TPropertyLayout& layout) {
  for (int i = 0; i < kPropertyTabCount; ++i) FPager->setTabVisible(i, layout.Tabs[i]);
  if (layout.Tab(layout.ActiveTab)) FPager->setCurrentIndex(static_cast<int>(layout.ActiveTab));
  FPager->setVisible(layout.PagerVisible);
  FLeft->setEnabled(layout.LeftTopEnabled);
  FTop->setEnabled(layout.LeftTopEnabled);
  FWidth->setEnabled(layout.SizeEnabled);
  FHeight->setEnabled(layout.SizeEnabled);
  FAngle->setEnabled(layout.AngleEnabled);
  FFramingTab->ShowLayout(layout);
  if (layout.TrashEnabled) FTrash->setEnabled(*layout.TrashEnabled);
  FBlur->setVisible(layout.BlurVisible);
  for (QSlider* s : {FBrightness, FSaturation, FContrast}) s->setVisible(layout.ImageAdjustVisible);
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

void TFrameBitmapHE::ShowPosition(const TShapePosition& p) {
  WriteIfDiffers(FLeft, p.Left);
  WriteIfDiffers(FTop, p.Top);
  WriteIfDiffers(FWidth, p.Width);
  WriteIfDiffers(FHeight, p.Height);
  if (FAngle->value() != p.Angle) Write(FAngle, p.Angle);
}

}  // namespace editor
