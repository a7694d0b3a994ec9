/*
 * Guides the user through composing an album automatically, on five pager pages: cover,
 * background, photos, page count and result. One TAutoFillWizard holds the current step and the
 * choices; the button handlers change the wizard, and ShowStep then turns the pager to match.
 * Gallery, colour and title changes go to the wizard or the album and are followed by a newly
 * rendered thumbnail. Execute has to come first, because it supplies the document that the
 * previews work on, and LeaveBy drops that document again.
 */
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

#include "editor/composition/cover_design.h"
#include "editor/composition/gallery_files.h"
#include "editor/composition/sample_page.h"
#include "editor/ui/auto_fill_artwork.h"
#include "editor/ui/but_ima.h"
#include "editor/ui/color_picker_button.h"
#include "editor/ui/flip_frame_preview.h"
#include "editor/ui/form_alert_auto_fill2.h"
#include "editor/ui/frm_auto_folders.h"
#include "editor/ui/frm_auto_gallery.h"
#include "editor/ui/frm_auto_hint.h"
#include "editor/ui/frm_auto_photos.h"
#include "editor/ui/frm_auto_tapas.h"
#include "editor/ui/wait_cursor.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/util/mount_table.h"
#include "packages/package.h"
#include "platform/ui/bitmap32_image.h"

namespace editor {
namespace {

constexpr const char* kNext = "Siguiente";
constexpr const char* kBack = "Anterior";

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLabel* PreviewImage(QWidget* parent, const char* name) {
  auto* preview = new QLabel(parent);
  preview->setObjectName(name);
  preview->setFixedSize(TAutoFillWizard::kWizardThumbnailWidth,
                        TAutoFillWizard::kWizardThumbnailHeight);
  preview->setAlignment(Qt::AlignCenter);
  return preview;
}

// The page's thumbnail renewed, as the wizard's previews show it.
void ShowPage(QLabel& preview, album::TDocument* document, int page) {
  // Without a document, as after LeaveBy, or without that page nothing is drawn. The label also
  // keeps its old picture when the page has no thumbnail after the update.
  engine::TdtpPage* shown = document ? document->GetPage(page) : nullptr;
  if (!shown) return;
  shown->UpdateThumbnail();
  if (const platform::TBitmap32* thumbnail = shown->GetThumbnail())
    preview.setPixmap(QPixmap::fromImage(platform::Bitmap32AsQImage(*thumbnail).copy()));
}

}  // namespace

// FDialogs has to stay declared before FWizard, since members are built in declaration order and
// the wizard is handed the dialogs. The photo panel in turn works on the wizard's own photos.
TFormAutoFill::TFormAutoFill(IAutoFillEditor& editor, IProgressView& progress, QWidget* parent)
    : QWidget(parent),
      FProgress(progress),
      FWizard(editor, progress, FDialogs),
      FPager(new QStackedWidget(this)),
      FLabel1(new QLabel(this)),
      FCovers(new TFrmAutoGallery(this, "cbtapas")),
      FCoverPickers(new TFrmAutoTapas(this)),
      FCoverPreview(PreviewImage(this, "ImaTapaPreview")),
      FImageBackground(new QRadioButton(QString::fromUtf8("Imagen de fondo:"), this)),
      FBackgrounds(new TFrmAutoGallery(this, "CBFondos")),
      FBackgroundPreview(PreviewImage(this, "ImaCospreview")),
      FTitle(new QLineEdit(this)),
      FPlainColor(new QRadioButton(QString::fromUtf8("Color liso:"), this)),
      FBackgroundColor(new TColorPickerButton(this)),
      FFrameColor(new TColorPickerButton(this)),
      FNumPages(new QComboBox(this)),
      FPerPage(new QLabel(this)),
      FPreview(new TFramePreview(this)),
      FPhotos(new TFrmAutoPhotos(this, FWizard.Photos(), FDialogs, foundation::ListBlockMounts())),
      FHint(new TFrmAutoHint(this)) {
  setObjectName("FormAutoFill");
  setWindowTitle(QString::fromUtf8(kCaption));
  resize(1015, 727);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPager->setObjectName("Pager");
  layout->addWidget(FPager);
  // ShowStep uses the TWizardStep value as the pager index, so the AddStep calls must keep the
  // order of that enum. A step inserted in only one of the two places would show the wrong page.
  QWidget* cover = AddStep("AdvOfficePage7",
                           {NewButton("JvXPButton1", kNext, &TFormAutoFill::NextClick),
                            NewButton("btncancel", "Cancelar", &TFormAutoFill::btncancelClick)});
  AddCoverControls(*cover);
  // Enter and leaving the field both end the editing.
  connect(FTitle, &QLineEdit::editingFinished, this, [this] {
    FWizard.SetTitle(FTitle->text().toStdString());
    ShowCoverPreview();
  });
  QWidget* background =
      AddStep("AdvOfficePage3", {NewButton("BNext3", kNext, &TFormAutoFill::BNext3Click),
                                 NewButton("JvXPButton5", kBack, &TFormAutoFill::BackClick)});
  AddBackgroundControls(*background);
  QWidget* photos =
      AddStep("AdvOfficePage5", {NewButton("BNext2", kNext, &TFormAutoFill::BNext2Click),
                                 NewButton("JvXPButton3", kBack, &TFormAutoFill::BackClick)});
  FLabel1->setObjectName("Label1");
  photos->layout()->addWidget(FLabel1);
  photos->layout()->addWidget(FPhotos);
  FPhotos->OnEnlarge = [this](TButIma& tile) {
    FHint->ShowFor(tile, tile.Path(), tile.Rotation());
  };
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

// The buttons arrive as children of the form. Adding their bar to the step's layout makes them
// children of the step, so they appear and vanish with it. Callers append their controls to the
// same layout, which puts them below the button row.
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
    // A throw skips the rest of the handler but not ShowStep below, so the pager still follows
    // whatever step the wizard has reached.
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
  // The progress view stays up from here until InitGalleries hides it, and BNext3Click refuses to
  // leave the background step meanwhile. The real maximum is set for each gallery in FillGallery.
  FProgress.SetTitle(kInitializing);
  FProgress.SetMax(0);
  FProgress.SetPosition(0);
  FProgress.Show();
  FProgress.ProcessMessages();
  // Set before the galleries fill, because CBTapasClick returns at once and the previews stay
  // blank while it is null.
  FDocument = &document;
  FWizard.Start(document, std::move(variants), std::move(chosen));
  FHint->hide();
  TAutoFillArtwork::HandOver();
  FPhotos->Folders().SetFolder(FInitialFolder.empty() ? std::filesystem::current_path()
                                                      : FInitialFolder);
  TSamplePage::Prepare(document, packages::TPackage::GetTempDir());
  // Needs the wizard started, since the list and the photos-per-page text are both read from it.
  FillPageCounts();
  ShowStep();
  // Covers left from an earlier run would otherwise be on offer while the backgrounds are still
  // being read.
  FCovers->Clear();
  show();
  InitGalleries();
}

// InitGalleries reads both folders during Execute, so they must be set before it; a later call
// takes effect only at the next Execute.
void TFormAutoFill::SetTemplateFolders(std::filesystem::path covers,
                                       std::filesystem::path lowBackgrounds) {
  FCoversFolder = std::move(covers);
  FBackgroundsFolder = std::move(lowBackgrounds);
}

void TFormAutoFill::SetProductName(const std::string& name) {
  FLabel1->setText(QString::fromUtf8(kChoosePhotos) + Text(name));
}

void TFormAutoFill::AddCoverControls(QWidget& step) {
  FTitle->setObjectName("ETitol");
  step.layout()->addWidget(
      new QLabel(QString::fromUtf8("1.Selecciona el diseño de la tapa"), &step));
  step.layout()->addWidget(FCovers);
  step.layout()->addWidget(FCoverPickers);
  step.layout()->addWidget(new QLabel(QString::fromUtf8("4. Añade un título"), &step));
  step.layout()->addWidget(FTitle);
  step.layout()->addWidget(
      new QLabel(QString::fromUtf8("5. Previsualiza el resultado de la tapa"), &step));
  step.layout()->addWidget(FCoverPreview);
  // Choosing a cover applies its design to the album and rebuilds the pickers, while a change in a
  // picker only renders the cover thumbnail again.
  FCovers->OnChoose = [this](TFrmAutoFons& item) { CBTapasClick(item); };
  FCoverPickers->OnChange = [this] { ShowCoverPreview(); };
}

// The galleries fill after the window shows: reading the pictures takes a while.
void TFormAutoFill::InitGalleries() {
  FillGallery(*FBackgrounds, kReadingBackgrounds, TGalleryFiles::Backgrounds(FBackgroundsFolder),
              TFrmAutoFons::TJpegScale::Half);
  // The first picture is the default. A folder that yields no items leaves nothing to choose, and
  // front() on an empty list would be undefined.
  if (!FBackgrounds->Items().empty()) FBackgrounds->Choose(*FBackgrounds->Items().front());
  FillGallery(*FCovers, kReadingCovers, TGalleryFiles::Covers(FCoversFolder),
              TFrmAutoFons::TJpegScale::Full);
  if (!FCovers->Items().empty()) FCovers->Choose(*FCovers->Items().front());
  FProgress.Hide();
}

// The progress range is the number of files: 12 pictures give a maximum of 12, and the position
// follows the item number that Fill reports. Messages are processed at each report, so the user
// can click while pictures are still loading; this is why BNext3Click checks the progress view.
void TFormAutoFill::FillGallery(TFrmAutoGallery& gallery, const char* title,
                                const std::vector<std::string>& files,
                                TFrmAutoFons::TJpegScale scale) {
  FProgress.SetTitle(title);
  FProgress.SetMax(static_cast<int64_t>(files.size()));
  FProgress.SetPosition(0);
  FProgress.Show();
  gallery.Fill(files, scale, [this](int item) {
    FProgress.SetPosition(item);
    FProgress.ProcessMessages();
  });
}

void TFormAutoFill::CBTapasClick(TFrmAutoFons& item) {
  if (!FDocument) return;
  try {
    // Being local to the try block, the wait object is destroyed before the catch opens the error
    // box.
    const TWaitCursor wait;
    // Apply changes the album first, and what it returns tells Rebuild which pickers to make. The
    // wizard is given the pickers last, so if either call throws it is not handed a half-built
    // set.
    FCoverPickers->Rebuild(*FDocument, TCoverDesign::Apply(*FDocument, item.FileName()));
    FWizard.SetCoverPickers(FCoverPickers->Pickers());
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
  ShowCoverPreview();
}

void TFormAutoFill::CBFondosClick(TFrmAutoFons& item) {
  // setChecked does not emit clicked, so the radio button's own handler stays quiet and the image
  // is chosen once, on the next line.
  FImageBackground->setChecked(true);
  FWizard.ChooseBackgroundImage(item.FileName());
  ShowBackgroundPreview();
}

void TFormAutoFill::ShowCoverPreview() { ShowPage(*FCoverPreview, FDocument, 0); }

void TFormAutoFill::ShowBackgroundPreview() {
  ShowPage(*FBackgroundPreview, FDocument, TSamplePage::kPage);
}

void TFormAutoFill::BNext3Click() {
  if (FProgress.Visible()) return;
  FWizard.Next();
  // The folder is read only if the panel has not loaded one yet, so going back and forward again
  // does not repeat the reading.
  if (!FPhotos->Loaded()) FPhotos->LoadFolder(FPhotos->Folders().Folder());
  TFormAlertAutoFill2& tip = TFormAlertAutoFill2::GetInstance();
  // The tip is a single shared window, hence the test that it is not already open. It runs modally
  // inside this handler, so the pager turns to the photo page only after the tip closes.
  if (tip.WantsToShow() && !tip.isVisible()) foundation::DialogRunner().ExecModal(tip);
}

void TFormAutoFill::AddBackgroundControls(QWidget& step) {
  QRadioButton* image = FImageBackground;
  image->setObjectName("CRB_CosIma");
  FPlainColor->setObjectName("CRB_CosColor");
  FPlainColor->setChecked(true);
  FBackgroundColor->setObjectName("CBcolorFons");
  FBackgroundColor->SetSelectionColor(FWizard.Choices().BackgroundColor);
  FFrameColor->setObjectName("CBColorMarc");
  step.layout()->addWidget(
      new QLabel(QString::fromUtf8("6. Selecciona el fondo para las páginas interiores"), &step));
  for (QWidget* control :
       std::initializer_list<QWidget*>{image, FBackgrounds, FPlainColor, FBackgroundColor})
    step.layout()->addWidget(control);
  step.layout()->addWidget(
      new QLabel(QString::fromUtf8("7. Selecciona el color del borde de tus imágenes"), &step));
  step.layout()->addWidget(FFrameColor);
  step.layout()->addWidget(new QLabel(QString::fromUtf8("8. Previsualiza el resultado"), &step));
  step.layout()->addWidget(FBackgroundPreview);
  FBackgrounds->OnChoose = [this](TFrmAutoFons& item) { CBFondosClick(item); };
  // Going back from plain colour to image applies again the file that the wizard's choices hold.
  // If none has been chosen yet, only the preview is renewed.
  connect(image, &QRadioButton::clicked, this, [this] {
    if (!FWizard.Choices().BackgroundFile.empty())
      FWizard.ChooseBackgroundImage(FWizard.Choices().BackgroundFile);
    ShowBackgroundPreview();
  });
  connect(FPlainColor, &QRadioButton::clicked, this, [this] {
    FWizard.ChooseBackgroundColor(FBackgroundColor->SelectionColor());
    ShowBackgroundPreview();
  });
  FBackgroundColor->OnChange = [this] {
    // Picking a colour implies the plain background. As setChecked emits no clicked signal, the
    // handler above does not run and the colour is applied once.
    FPlainColor->setChecked(true);
    FWizard.ChooseBackgroundColor(FBackgroundColor->SelectionColor());
    ShowBackgroundPreview();
  };
  FFrameColor->OnChange = [this] {
    FWizard.ChooseFrameColor(FFrameColor->SelectionColor());
    ShowBackgroundPreview();
  };
}

void TFormAutoFill::NextClick() {
  // The step is compared before and after Next, so the colour is applied only when the wizard
  // really moved from the cover to the background. This handler belongs to the cover page's
  // button.
  const bool leavingCover = FWizard.Step() == TWizardStep::Cover;
  FWizard.Next();
  // The sample page shows the border colour from the background step on.
  if (leavingCover && FWizard.Step() == TWizardStep::Background) {
    FWizard.ChooseFrameColor(FFrameColor->SelectionColor());
    ShowBackgroundPreview();
  }
}

void TFormAutoFill::BackClick() { FWizard.Back(); }

void TFormAutoFill::BNext2Click() {
  // The counts must be offered before the list is refilled from them. The refill is silent, so it
  // does not reach LVNumPagesChange.
  FWizard.OfferPageCounts();
  FillPageCounts();
}

void TFormAutoFill::LVNumPagesChange(int item) {
  // Qt reports index -1 when the list has no current entry. Otherwise the row number goes to the
  // wizard: the third entry arrives as 2.
  if (item < 0) return;
  // This runs from the drop-down's signal and not from a NewButton button, so it has to catch for
  // itself. The text below is renewed after a failure too.
  try {
    FWizard.ChoosePageCount(item);
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
  FPerPage->setText(Text(FWizard.PhotosPerPageText()));
}

void TFormAutoFill::btnokClick() {
  // An override cursor means that work is in progress, so a further click is ignored.
  if (QApplication::overrideCursor()) return;
  FWizard.AcceptLayout();
  // AcceptLayout decides whether the wizard moves on; the export, which is slow, runs only once
  // the Preview step has been reached.
  if (FWizard.Step() == TWizardStep::Preview) ShowPreview();
}

void TFormAutoFill::ShowPreview() {
  // Dropping the old viewer first makes ShowBook create a new one, so a failed export cannot leave
  // the previous composition on screen.
  FPreview->FreePlayer();
  bool shown = false;
  try {
    shown = FPreview->ShowBook(*FDocument, 0, true);
  } catch (const std::exception&) {
    shown = false;
  }
  // A false return and an exception lead to the same message; the text of the exception is not
  // shown.
  if (!shown) FDialogs.ShowError(TAutoFillWizard::kNoPreview);
}

void TFormAutoFill::LeaveBy(TWizardExit exit) {
  if (exit == TWizardExit::Cancel && QApplication::overrideCursor()) return;
  // The tiles show the wizard's photos and the pickers stand for the cover's frames: both go
  // before the wizard lets the album go.
  FPhotos->FreeChosenTiles();
  FWizard.Leave(exit);
  FCoverPickers->Clear();
  FPhotos->ShowChosen();
  FPreview->FreePlayer();
  // With no document, cover clicks and previews do nothing until the next Execute. The form itself
  // must survive close(), because the button's lambda still calls ShowStep afterwards.
  FDocument = nullptr;
  close();
}

void TFormAutoFill::ShowStep() { FPager->setCurrentIndex(static_cast<int>(FWizard.Step())); }

// The drop-down lists the offered page counts without laying the album out again.
void TFormAutoFill::FillPageCounts() {
  // Clearing and filling move the current index, for example from -1 to 0 at the first addItem.
  // Unblocked, each move would call LVNumPagesChange and choose a page count in the wizard.
  const QSignalBlocker detached(FNumPages);
  FNumPages->clear();
  for (const TProductVariant* variant : FWizard.PageCounts())
    FNumPages->addItem(QString::number(variant->Pages));
  if (const std::optional<int> selected = FWizard.SelectedPageCount())
    FNumPages->setCurrentIndex(*selected);
  // The blocked signal would normally set this text, so it is set by hand.
  FPerPage->setText(Text(FWizard.PhotosPerPageText()));
}

}  // namespace editor
