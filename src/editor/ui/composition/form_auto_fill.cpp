/*
 * Leads the user from a cover design to the finished book, with each step a page of one stacked
 * widget. FWizard holds the choices and the current step; this window passes clicks on to it and
 * then shows the step it reports. Handlers run inside the wrapper that NewButton installs, and
 * long passes run inside RunPass, which also carries out a request to leave that came in
 * meanwhile. Execute supplies the album and LeaveBy takes it away again, after which FDocument is
 * null.
 */
#include "editor/ui/composition/form_auto_fill.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "editor/composition/cover_design.h"
#include "editor/composition/gallery_files.h"
#include "editor/composition/sample_page.h"
#include "editor/ui/colours/color_picker_button.h"
#include "editor/ui/composition/auto_fill_artwork.h"
#include "editor/ui/composition/but_ima.h"
#include "editor/ui/composition/form_alert_auto_fill2.h"
#include "editor/ui/composition/frm_auto_folders.h"
#include "editor/ui/composition/frm_auto_gallery.h"
#include "editor/ui/composition/frm_auto_hint.h"
#include "editor/ui/composition/frm_auto_photos.h"
#include "editor/ui/composition/frm_auto_tapas.h"
#include "editor/ui/composition/sp_skin_combo_box_ex_tarvo.h"
#include "editor/ui/flipbook/flip_frame_preview.h"
#include "editor/ui/pages/page_list_view.h"
#include "editor/ui/widgets/wait_cursor.h"
#include "editor/ui/widgets/window_placement.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frame_barra_sup.h"
#include "foundation/util/mount_table.h"
#include "packages/package.h"
#include "platform/ui/bitmap32_image.h"

namespace editor {
namespace {

constexpr const char* kNext = "Siguiente";
constexpr const char* kBack = "Anterior";

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLabel* Caption(QWidget* parent, const char* text) {
  return new QLabel(QString::fromUtf8(text), parent);
}

// The size is fixed, so the layout does not move when the first picture arrives.
QLabel* PreviewImage(QWidget* parent, const char* name) {
  auto* preview = new QLabel(parent);
  preview->setObjectName(name);
  preview->setFixedSize(TAutoFillWizard::kWizardThumbnailWidth,
                        TAutoFillWizard::kWizardThumbnailHeight);
  preview->setAlignment(Qt::AlignCenter);
  return preview;
}

// A caption with the control it names beside it.
QHBoxLayout* Beside(QWidget* caption, QWidget* control) {
  auto* row = new QHBoxLayout;
  row->addWidget(caption);
  row->addWidget(control);
  row->addStretch();
  return row;
}

// The page's thumbnail renewed, as the wizard's previews show it.
void ShowPage(QLabel& preview, album::TDocument* document, int page) {
  // Without an album or such a page the preview keeps the picture it has.
  engine::TdtpPage* shown = document ? document->GetPage(page) : nullptr;
  if (!shown) return;
  shown->UpdateThumbnail();
  // The copy gives the image pixels of its own, independent of the page's thumbnail, which is
  // renewed again later.
  if (const platform::TBitmap32* thumbnail = shown->GetThumbnail())
    preview.setPixmap(QPixmap::fromImage(platform::Bitmap32AsQImage(*thumbnail).copy()));
}

}  // namespace

// Members are built in the order the class declares them, so FWizard must be declared before
// FPhotos, which is handed FWizard.Photos().
TFormAutoFill::TFormAutoFill(IAutoFillEditor& editor, IProgressView& progress, QWidget* parent)
    : QWidget(parent),
      FProgress(progress),
      FWizard(editor, progress, FDialogs),
      FTopBar(new foundation::TFrameBarraSup(this)),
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
      FNumPages(new TspSkinComboBoxExTarvo(this)),
      FPerPage(new QLabel(this)),
      FPageList(new TPageListView(this)),
      FPreview(new TFramePreview(this)),
      FPhotos(new TFrmAutoPhotos(this, FWizard.Photos(), FDialogs, foundation::ListBlockMounts())),
      FHint(new TFrmAutoHint(this)) {
  setObjectName("FormAutoFill");
  setWindowTitle(QString::fromUtf8(kCaption));
  // The window has no system frame; FTopBar takes the place of the title bar.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  FTopBar->setObjectName("FrameBarraSup1");
  FTopBar->OwnerForm = this;
  FTopBar->titol->setText(windowTitle());
  resize(kDesignedSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FTopBar);
  FPager->setObjectName("Pager");
  layout->addWidget(FPager, 1);
  // The steps take no input while a pass serves the window's messages.
  FWizard.OnPassing = [this](bool passing) { FPager->setEnabled(!passing); };
  // The AddStep calls must follow the order of TWizardStep, because ShowStep uses the step's value
  // as the page index. A step added or moved here needs the same change in the enumeration.
  AddCoverControls(AddStep("AdvOfficePage7",
                           {NewButton("btncancel", "Cancelar", &TFormAutoFill::btncancelClick)},
                           {NewButton("JvXPButton1", kNext, &TFormAutoFill::NextClick)}));
  AddBackgroundControls(AddStep("AdvOfficePage3",
                                {NewButton("JvXPButton5", kBack, &TFormAutoFill::BackClick)},
                                {NewButton("BNext3", kNext, &TFormAutoFill::BNext3Click)}));
  QVBoxLayout& photos =
      AddStep("AdvOfficePage5", {NewButton("JvXPButton3", kBack, &TFormAutoFill::BackClick)},
              {NewButton("BNext2", kNext, &TFormAutoFill::BNext2Click)});
  FLabel1->setObjectName("Label1");
  photos.addWidget(FLabel1);
  photos.addWidget(FPhotos, 1);
  FPhotos->OnEnlarge = [this](TButIma& tile) {
    FHint->ShowFor(tile, tile.Path(), tile.Rotation());
  };
  AddPageCountControls(AddStep("AdvOfficePage2",
                               {NewButton("JvXPButton4", kBack, &TFormAutoFill::BackClick)},
                               {NewButton("btnok", kNext, &TFormAutoFill::btnokClick)}));
  // This step gets an empty bar: its buttons stand in a grid of their own.
  AddPreviewControls(AddStep("AdvOfficePage6", {}, {}));
}

// The wizard's own page list lets go of its view before the view goes.
TFormAutoFill::~TFormAutoFill() { FPageList->SetPages(nullptr); }

// A step of the pager: its controls over a bar with buttons at its left and right ends.
QVBoxLayout& TFormAutoFill::AddStep(const char* name, const std::vector<QPushButton*>& left,
                                    const std::vector<QPushButton*>& right) {
  auto* step = new QWidget(FPager);
  step->setObjectName(name);
  auto* layout = new QVBoxLayout(step);
  auto* controls = new QVBoxLayout;
  // The controls join the step's layout before they are handed back, since the Add...Controls
  // methods call step.parentWidget() to find the page for their captions.
  layout->addLayout(controls, 1);
  auto* bar = new QHBoxLayout;
  for (QPushButton* button : left) bar->addWidget(button);
  bar->addStretch();
  for (QPushButton* button : right) bar->addWidget(button);
  layout->addLayout(bar);
  FPager->addWidget(step);
  return *controls;
}

// Wraps a member function as a click handler, so each handler may simply throw and need not move
// the pager itself.
QPushButton* TFormAutoFill::NewButton(const char* name, const char* caption,
                                      void (TFormAutoFill::*click)()) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setObjectName(name);
  // What the wizard raises is told here, where the user is.
  connect(button, &QPushButton::clicked, this, [this, click] {
    // An exception must not travel on into Qt's event loop, so it ends here as a message.
    try {
      (this->*click)();
    } catch (const std::exception& error) {
      FDialogs.ShowError(error.what());
    }
    // Runs after an error too, so the pager matches the step the wizard really reached.
    ShowStep();
  });
  return button;
}

// Starts a run on an album. The wizard gets the document first, then the page list and the sample
// page are set up from it, and the galleries come last, once the window is visible.
void TFormAutoFill::Execute(album::TDocument& document, std::vector<TProductVariant> variants,
                            TProductVariant chosen) {
  FProgress.SetTitle(kInitializing);
  FProgress.SetMax(0);
  FProgress.SetPosition(0);
  FProgress.Show();
  FProgress.ProcessMessages();
  FDocument = &document;
  FWizard.Start(document, std::move(variants), std::move(chosen));
  FHint->hide();
  // The page images of an earlier run go before the new album is attached.
  FPages.ClearImages();
  FPages.SetDocument(&document);
  FPageList->SetPages(&FPages);
  TAutoFillArtwork::HandOver();
  // With no initial folder set, the picker starts in the current directory.
  FPhotos->Folders().SetFolder(FInitialFolder.empty() ? std::filesystem::current_path()
                                                      : FInitialFolder);
  TSamplePage::Prepare(document, packages::TPackage::GetTempDir());
  // Replaces the counts left in the drop-down by an earlier run.
  FillPageCounts();
  ShowStep();
  // The last run's designs go before the window shows, so they cannot be chosen while the new ones
  // are still being read.
  FCovers->Clear();
  PlaceAtDesignedSize(*this, kDesignedSize);
  show();
  InitGalleries();
}

void TFormAutoFill::SetTemplateFolders(std::filesystem::path covers,
                                       std::filesystem::path lowBackgrounds) {
  FCoversFolder = std::move(covers);
  FBackgroundsFolder = std::move(lowBackgrounds);
}

void TFormAutoFill::SetProductName(const std::string& name) {
  FLabel1->setText(QString::fromUtf8(kChoosePhotos) + Text(name));
}

// The designs over the whole width; under them the cover pickers and, beside them, the title
// and the cover as it comes out.
void TFormAutoFill::AddCoverControls(QVBoxLayout& step) {
  QWidget* page = step.parentWidget();
  FTitle->setObjectName("ETitol");
  step.addWidget(Caption(page, "1.Selecciona el diseño de la tapa"));
  step.addWidget(FCovers, 1);
  auto* below = new QHBoxLayout;
  below->addWidget(FCoverPickers);
  auto* result = new QVBoxLayout;
  result->addWidget(Caption(page, "4. Añade un título"));
  result->addWidget(Caption(page, "(opcional)"));
  result->addWidget(FTitle);
  result->addWidget(Caption(page, "5. Previsualiza el resultado de la tapa"));
  result->addWidget(FCoverPreview);
  result->addStretch();
  below->addLayout(result, 1);
  step.addLayout(below, 2);
  FCovers->OnChoose = [this](TFrmAutoFons& item) { CBTapasClick(item); };
  FCoverPickers->OnChange = [this] { ShowCoverPreview(); };
  // Enter and leaving the field both end the editing.
  connect(FTitle, &QLineEdit::editingFinished, this, [this] {
    FWizard.SetTitle(FTitle->text().toStdString());
    ShowCoverPreview();
  });
}

// The galleries fill after the window shows: reading the pictures takes a while.
void TFormAutoFill::InitGalleries() {
  FillGallery(*FBackgrounds, kReadingBackgrounds, TGalleryFiles::Backgrounds(FBackgroundsFolder),
              TFrmAutoFons::TJpegScale::Half);
  // An empty folder gives an empty gallery, and then nothing is chosen.
  if (!FBackgrounds->Items().empty()) FBackgrounds->Choose(*FBackgrounds->Items().front());
  FillGallery(*FCovers, kReadingCovers, TGalleryFiles::Covers(FCoversFolder),
              TFrmAutoFons::TJpegScale::Full);
  if (!FCovers->Items().empty()) FCovers->Choose(*FCovers->Items().front());
  // Hidden only after both galleries are full: BNext3Click takes a visible progress window as the
  // sign that reading still goes on.
  FProgress.Hide();
}

// Messages are handled after each reported picture, so the window stays alive, but clicks can also
// arrive while a gallery is half full.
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

// Puts the chosen design on the album, rebuilds the pickers from what Apply returns and hands the
// new pickers to the wizard, which would otherwise still hold the previous ones.
void TFormAutoFill::CBTapasClick(TFrmAutoFons& item) {
  if (!FDocument) return;
  try {
    // Declared inside the try block so that it is gone before an error message opens.
    const TWaitCursor wait;
    FCoverPickers->Rebuild(*FDocument, TCoverDesign::Apply(*FDocument, item.FileName()));
    FWizard.SetCoverPickers(FCoverPickers->Pickers());
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
  // Drawn after a failure as well, so the preview shows the cover as it stands.
  ShowCoverPreview();
}

void TFormAutoFill::CBFondosClick(TFrmAutoFons& item) {
  // setChecked does not raise clicked, so the radio button's own handler stays out of it and the
  // wizard is told directly on the next line.
  FImageBackground->setChecked(true);
  FWizard.ChooseBackgroundImage(item.FileName());
  ShowBackgroundPreview();
}

void TFormAutoFill::ShowCoverPreview() { ShowPage(*FCoverPreview, FDocument, 0); }

void TFormAutoFill::ShowBackgroundPreview() {
  ShowPage(*FBackgroundPreview, FDocument, TSamplePage::kPage);
}

void TFormAutoFill::BNext3Click() {
  // The galleries are still being read, and this click came in through their message handling.
  if (FProgress.Visible()) return;
  FWizard.Next();
  // The tip is about the photos step: it shows over it.
  ShowStep();
  // Only the first visit loads the folder; going back and forth keeps the photos already there.
  if (!FPhotos->Loaded()) FPhotos->LoadFolder(FPhotos->Folders().Folder());
  TFormAlertAutoFill2& tip = TFormAlertAutoFill2::GetInstance();
  // The tip is one shared window, so it is not run again while it is already open.
  if (tip.WantsToShow() && !tip.isVisible()) foundation::DialogRunner().ExecModal(tip);
}

// The background's choices on the left, the sample page as it comes out on the right.
void TFormAutoFill::AddBackgroundControls(QVBoxLayout& step) {
  QWidget* page = step.parentWidget();
  QRadioButton* image = FImageBackground;
  image->setObjectName("CRB_CosIma");
  FPlainColor->setObjectName("CRB_CosColor");
  // A plain colour is the starting choice. This runs before the signals are connected, so nothing
  // is sent to the wizard.
  FPlainColor->setChecked(true);
  FBackgroundColor->setObjectName("CBcolorFons");
  // The button starts with the wizard's own colour, so that both agree before the user picks one.
  FBackgroundColor->SetSelectionColor(FWizard.Choices().BackgroundColor);
  FFrameColor->setObjectName("CBColorMarc");
  step.addWidget(Caption(page, "6. Selecciona el fondo para las páginas interiores"));
  step.addWidget(
      Caption(page, "(escoge un diseño de la galería de fondos o selecciona un color plano)"));
  auto* sides = new QHBoxLayout;
  auto* choices = new QVBoxLayout;
  choices->addWidget(image);
  choices->addWidget(FBackgrounds, 1);
  choices->addLayout(Beside(FPlainColor, FBackgroundColor));
  choices->addSpacing(12);
  choices->addLayout(
      Beside(Caption(page, "7. Selecciona el color del borde de tus imágenes"), FFrameColor));
  sides->addLayout(choices, 1);
  auto* result = new QVBoxLayout;
  result->addWidget(Caption(page, "8. Previsualiza el resultado"));
  result->addWidget(FBackgroundPreview);
  result->addStretch();
  sides->addLayout(result);
  step.addLayout(sides, 1);
  FBackgrounds->OnChoose = [this](TFrmAutoFons& item) { CBFondosClick(item); };
  connect(image, &QRadioButton::clicked, this, [this] {
    // Coming back from a plain colour applies the last chosen picture again. If none has been
    // chosen yet, there is no file to apply and only the preview is drawn.
    if (!FWizard.Choices().BackgroundFile.empty())
      FWizard.ChooseBackgroundImage(FWizard.Choices().BackgroundFile);
    ShowBackgroundPreview();
  });
  connect(FPlainColor, &QRadioButton::clicked, this, [this] {
    FWizard.ChooseBackgroundColor(FBackgroundColor->SelectionColor());
    ShowBackgroundPreview();
  });
  // Picking a colour also means choosing a plain background, so the radio button follows without a
  // click of its own.
  FBackgroundColor->OnChange = [this] {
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
  // Read before Next, which can change the step. The step is checked again afterwards because only
  // a real arrival at the background step should touch the sample page.
  const bool leavingCover = FWizard.Step() == TWizardStep::Cover;
  FWizard.Next();
  // The sample page shows the border colour from the background step on.
  if (leavingCover && FWizard.Step() == TWizardStep::Background) {
    FWizard.ChooseFrameColor(FFrameColor->SelectionColor());
    ShowBackgroundPreview();
  }
}

void TFormAutoFill::BackClick() { FWizard.Back(); }

// Computes the possible page counts for the chosen photos, then lists them. A false from RunPass
// means the window has already been left, so nothing more may be shown.
void TFormAutoFill::BNext2Click() {
  if (!RunPass([this] { FWizard.OfferPageCounts(); })) return;
  FillPageCounts();
  ShowPages();
}

// Lays the album out for the chosen count. An emptied drop-down reports -1, which is ignored.
void TFormAutoFill::LVNumPagesChange(int item) {
  if (item < 0) return;
  // This signal comes from the drop-down and not from a NewButton button, so errors have to be
  // caught here.
  try {
    if (!RunPass([this, item] { FWizard.ChoosePageCount(item); })) return;
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
  FPerPage->setText(Text(FWizard.PhotosPerPageText()));
  ShowPages();
}

// Runs a long pass and returns false when the user asked to leave during it. Example: a request to
// leave reaches LeaveBy while the wizard is passing and is only noted there; the pass ends,
// TakeExitAfterPass returns the exit, and LeaveBy is called again to do the real leaving.
bool TFormAutoFill::RunPass(const std::function<void()>& pass) {
  std::exception_ptr failure;
  try {
    pass();
  } catch (...) {
    // Kept for later, because a request to leave comes first: the error of a pass that was being
    // abandoned is then dropped and not shown.
    failure = std::current_exception();
  }
  if (const std::optional<TWizardExit> exit = FWizard.TakeExitAfterPass()) {
    LeaveBy(*exit);
    return false;
  }
  if (failure) std::rethrow_exception(failure);
  return true;
}

void TFormAutoFill::ShowPages() {
  // Until a page count is selected there is no layout whose pages could be shown.
  if (FDocument && FWizard.SelectedPageCount()) FPages.RefreshThumbnails(0, {});
}

// The page count in the middle of its caption, the photos per page under it and the album's
// pages below, which scroll and stay where they are.
void TFormAutoFill::AddPageCountControls(QVBoxLayout& step) {
  QWidget* page = step.parentWidget();
  FNumPages->setObjectName("LVNumPages");
  FPerPage->setObjectName("LImasPerpage");
  auto* caption = new QHBoxLayout;
  caption->addWidget(Caption(page, "10. Previsualiza el resultado de tu composición con"));
  caption->addWidget(FNumPages);
  caption->addWidget(Caption(page, "páginas"));
  caption->addStretch();
  step.addLayout(caption);
  step.addWidget(FPerPage);
  FPageList->setObjectName("lvPages");
  FPageList->SetRefusesDrops(true);
  // With this flag the scroll area asks the list how high it must be at the current width, so the
  // pages wrap to the width and only scroll downwards.
  QSizePolicy byWidth = FPageList->sizePolicy();
  byWidth.setHeightForWidth(true);
  FPageList->setSizePolicy(byWidth);
  auto* pages = new QScrollArea(page);
  pages->setObjectName("lvPagesBox");
  pages->setWidgetResizable(true);
  pages->setWidget(FPageList);
  step.addWidget(pages, 1);
  connect(FNumPages, &QComboBox::currentIndexChanged, this, &TFormAutoFill::LVNumPagesChange);
}

// The book over the whole step, the four ways out under it.
void TFormAutoFill::AddPreviewControls(QVBoxLayout& step) {
  FPreview->setObjectName("FramePreview1");
  step.addWidget(FPreview, 1);
  auto* ways = new QGridLayout;
  ways->addWidget(NewButton("BFi", "Me gusta esta composición y deseo encargarlo ahora",
                            &TFormAutoFill::BFiClick),
                  0, 0);
  ways->addWidget(
      NewButton("BManual", "Deseo retocar esta composición manualmente (Entrar en el editor)",
                &TFormAutoFill::BManualClick),
      0, 1);
  ways->addWidget(NewButton("JvXPButton6",
                            "Deseo reintentar la composición automàtica efectuando algunos cambios",
                            &TFormAutoFill::BackClick),
                  1, 0);
  ways->addWidget(
      NewButton("BSave", "Deseo guardar esta composición para retocarlo posteriormente ",
                &TFormAutoFill::BSaveClick),
      1, 1);
  step.addLayout(ways);
}

void TFormAutoFill::btnokClick() {
  // An override cursor means that work is still under way somewhere in the application, so the
  // click is dropped.
  if (QApplication::overrideCursor()) return;
  if (!RunPass([this] { FWizard.AcceptLayout(); })) return;
  // The wizard may stay on its step after AcceptLayout, and then there is no book to show yet.
  if (FWizard.Step() == TWizardStep::Preview) ShowPreview();
}

// The previous player goes first. A ShowBook that returns false and one that throws are told to
// the user with the same message.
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

// Ends the run, or during a pass only asks for its end. Cancel is ignored while an override cursor
// shows; the other exits are not held back by it.
void TFormAutoFill::LeaveBy(TWizardExit exit) {
  if (exit == TWizardExit::Cancel && QApplication::overrideCursor()) return;
  // The pass stops first; RunPass leaves once it has.
  if (FWizard.Passing()) {
    FWizard.Leave(exit);
    return;
  }
  // The tiles show the wizard's photos and the pickers stand for the cover's frames: both go
  // before the wizard lets the album go.
  FPhotos->FreeChosenTiles();
  FWizard.Leave(exit);
  FCoverPickers->Clear();
  FPhotos->ShowChosen();
  FPreview->FreePlayer();
  // The page list lets go of the album before the pointer is cleared. With FDocument null,
  // CBTapasClick, ShowPage and ShowPages do nothing until the next Execute.
  FPages.SetDocument(nullptr);
  FDocument = nullptr;
  close();
}

void TFormAutoFill::ShowStep() { FPager->setCurrentIndex(static_cast<int>(FWizard.Step())); }

// The drop-down lists the offered page counts without laying the album out again.
void TFormAutoFill::FillPageCounts() {
  // Filling the box would otherwise raise currentIndexChanged: the first item added to an empty
  // box becomes current, and LVNumPagesChange(0) would start a pass for it.
  const QSignalBlocker detached(FNumPages);
  FNumPages->clear();
  for (const TProductVariant* variant : FWizard.PageCounts())
    FNumPages->addItem(QString::number(variant->Pages));
  if (const std::optional<int> selected = FWizard.SelectedPageCount())
    FNumPages->setCurrentIndex(*selected);
  // Set by hand, since the handler that normally renews this text is cut off while the signals are
  // blocked.
  FPerPage->setText(Text(FWizard.PhotosPerPageText()));
}

}  // namespace editor
