#include "editor/ui/form_auto_fill.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "editor/ui/color_picker_button.h"
#include "editor/ui/flip_frame_preview.h"

namespace editor {
namespace {

constexpr const char* kNext = "Siguiente";
constexpr const char* kBack = "Anterior";

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFormAutoFill::TFormAutoFill(IAutoFillEditor& editor, IProgressView& progress, QWidget* parent)
    : QWidget(parent),
      FWizard(editor, progress, FDialogs),
      FPager(new QStackedWidget(this)),
      FTitle(new QLineEdit(this)),
      FPlainColor(new QRadioButton(QString::fromUtf8("Color liso:"), this)),
      FBackgroundColor(new TColorPickerButton(this)),
      FFrameColor(new TColorPickerButton(this)),
      FNumPages(new QComboBox(this)),
      FPerPage(new QLabel(this)),
      FPreview(new TFramePreview(this)) {
  setObjectName("FormAutoFill");
  setWindowTitle(QString::fromUtf8(kCaption));
  resize(1015, 727);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPager->setObjectName("Pager");
  layout->addWidget(FPager);
  QWidget* cover = AddStep("AdvOfficePage7",
                           {NewButton("JvXPButton1", kNext, &TFormAutoFill::NextClick),
                            NewButton("btncancel", "Cancelar", &TFormAutoFill::btncancelClick)});
  FTitle->setObjectName("ETitol");
  cover->layout()->addWidget(new QLabel(QString::fromUtf8("4. Añade un título"), cover));
  cover->layout()->addWidget(FTitle);
  // Enter and leaving the field both end the editing.
  connect(FTitle, &QLineEdit::editingFinished, this,
          [this] { FWizard.SetTitle(FTitle->text().toStdString()); });
  QWidget* background =
      AddStep("AdvOfficePage3", {NewButton("BNext3", kNext, &TFormAutoFill::NextClick),
                                 NewButton("JvXPButton5", kBack, &TFormAutoFill::BackClick)});
  AddBackgroundControls(*background);
  AddStep("AdvOfficePage5", {NewButton("BNext2", kNext, &TFormAutoFill::BNext2Click),
                             NewButton("JvXPButton3", kBack, &TFormAutoFill::BackClick)});
  QWidget* pageCount =
      AddStep("AdvOfficePage2", {NewButton("JvXPButton4", kBack, &TFormAutoFill::BackClick),
                                 NewButton("btnok", kNext, &TFormAutoFill::btnokClick)});
  FNumPages->setObjectName("LVNumPages");
  FPerPage->setObjectName("LImasPerpage");
  pageCount->layout()->addWidget(FNumPages);
  pageCount->layout()->addWidget(FPerPage);
  connect(FNumPages, &QComboBox::currentIndexChanged, this, &TFormAutoFill::LVNumPagesChange);
  QWidget* result = AddStep(
      "AdvOfficePage6",
      {NewButton("BFi", "Me gusta esta composición y deseo encargarlo ahora",
                 &TFormAutoFill::BFiClick),
       NewButton("BManual", "Deseo retocar esta composición manualmente (Entrar en el editor)",
                 &TFormAutoFill::BManualClick),
       NewButton("JvXPButton6",
                 "Deseo reintentar la composición automàtica efectuando algunos cambios",
                 &TFormAutoFill::BackClick),
       NewButton("BSave", "Deseo guardar esta composición para retocarlo posteriormente ",
                 &TFormAutoFill::BSaveClick)});
  FPreview->setObjectName("FramePreview1");
  result->layout()->addWidget(FPreview);
}

QWidget* TFormAutoFill::AddStep(const char* name, const std::vector<QPushButton*>& buttons) {
  auto* step = new QWidget(FPager);
  step->setObjectName(name);
  auto* layout = new QVBoxLayout(step);
  auto* bar = new QHBoxLayout;
  for (QPushButton* button : buttons) bar->addWidget(button);
  layout->addLayout(bar);
  FPager->addWidget(step);
  return step;
}

QPushButton* TFormAutoFill::NewButton(const char* name, const char* caption,
                                      void (TFormAutoFill::*click)()) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setObjectName(name);
  // What the wizard raises is told here, where the user is.
  connect(button, &QPushButton::clicked, this, [this, click] {
    try {
      (this->*click)();
    } catch (const std::exception& error) {
      FDialogs.ShowError(error.what());
    }
    ShowStep();
  });
  return button;
}

void TFormAutoFill::Execute(album::TDocument& document, std::vector<TProductVariant> variants,
                            TProductVariant chosen) {
  FDocument = &document;
  FWizard.Start(document, std::move(variants), std::move(chosen));
  FillPageCounts();
  ShowStep();
  show();
}

void TFormAutoFill::AddBackgroundControls(QWidget& step) {
  auto* image = new QRadioButton(QString::fromUtf8("Imagen de fondo:"), &step);
  image->setObjectName("CRB_CosIma");
  FPlainColor->setObjectName("CRB_CosColor");
  FPlainColor->setChecked(true);
  FBackgroundColor->setObjectName("CBcolorFons");
  FBackgroundColor->SetSelectionColor(FWizard.Choices().BackgroundColor);
  FFrameColor->setObjectName("CBColorMarc");
  for (QWidget* control : std::initializer_list<QWidget*>{image, FPlainColor, FBackgroundColor})
    step.layout()->addWidget(control);
  step.layout()->addWidget(
      new QLabel(QString::fromUtf8("7. Selecciona el color del borde de tus imágenes"), &step));
  step.layout()->addWidget(FFrameColor);
  connect(image, &QRadioButton::clicked, this, [this] {
    if (!FWizard.Choices().BackgroundFile.empty())
      FWizard.ChooseBackgroundImage(FWizard.Choices().BackgroundFile);
  });
  connect(FPlainColor, &QRadioButton::clicked, this,
          [this] { FWizard.ChooseBackgroundColor(FBackgroundColor->SelectionColor()); });
  FBackgroundColor->OnChange = [this] {
    FPlainColor->setChecked(true);
    FWizard.ChooseBackgroundColor(FBackgroundColor->SelectionColor());
  };
  FFrameColor->OnChange = [this] { FWizard.ChooseFrameColor(FFrameColor->SelectionColor()); };
}

void TFormAutoFill::NextClick() {
  const bool leavingCover = FWizard.Step() == TWizardStep::Cover;
  FWizard.Next();
  // The sample page shows the border colour from the background step on.
  if (leavingCover && FWizard.Step() == TWizardStep::Background)
    FWizard.ChooseFrameColor(FFrameColor->SelectionColor());
}

void TFormAutoFill::BackClick() { FWizard.Back(); }

void TFormAutoFill::BNext2Click() {
  FWizard.OfferPageCounts();
  FillPageCounts();
}

void TFormAutoFill::LVNumPagesChange(int item) {
  if (item < 0) return;
  try {
    FWizard.ChoosePageCount(item);
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
  FPerPage->setText(Text(FWizard.PhotosPerPageText()));
}

void TFormAutoFill::btnokClick() {
  if (QApplication::overrideCursor()) return;
  FWizard.AcceptLayout();
  if (FWizard.Step() == TWizardStep::Preview) ShowPreview();
}

void TFormAutoFill::ShowPreview() {
  FPreview->FreePlayer();
  bool shown = false;
  try {
    shown = FPreview->ShowBook(*FDocument, 0, true);
  } catch (const std::exception&) {
    shown = false;
  }
  if (!shown) FDialogs.ShowError(TAutoFillWizard::kNoPreview);
}

void TFormAutoFill::LeaveBy(TWizardExit exit) {
  if (exit == TWizardExit::Cancel && QApplication::overrideCursor()) return;
  FWizard.Leave(exit);
  FPreview->FreePlayer();
  FDocument = nullptr;
  close();
}

void TFormAutoFill::ShowStep() { FPager->setCurrentIndex(static_cast<int>(FWizard.Step())); }

// The drop-down lists the offered page counts without laying the album out again.
void TFormAutoFill::FillPageCounts() {
  const QSignalBlocker detached(FNumPages);
  FNumPages->clear();
  for (const TProductVariant* variant : FWizard.PageCounts())
    FNumPages->addItem(QString::number(variant->Pages));
  if (const std::optional<int> selected = FWizard.SelectedPageCount())
    FNumPages->setCurrentIndex(*selected);
  FPerPage->setText(Text(FWizard.PhotosPerPageText()));
}

}  // namespace editor
