/*
 * Joins a catalogue browser, its page view and a selection model in one frameless window. A click
 * or an outside request goes to FSelection. The browser reports the start and progress of a
 * download, FSelection reports its end, and this class turns these reports into a notice, a
 * progress window and messages. The page view is disabled before a request goes to the model, and
 * DownloadEnded enables it again. The choice itself leaves through OnSelectionDone and
 * OnTemplateReady.
 */
#include "shell/ui/selection/form_sel_prods.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frame_barra_sup.h"
#include "foundation/ui/frm_progress_bar_he.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"
#include "shell/browser/catalogue_session.h"
#include "shell/ui/selection/browser_view.h"
#include "shell/ui/selection/form_msg.h"
#include "shell/ui/wizard/frm_auto_manual.h"

namespace shell {

namespace {

void Tell(const QString& text, foundation::TMsgDlgType type) {
  foundation::DialogRunner().MessageDlg(text, type, QMessageBox::Ok);
}

}  // namespace

// FSelection works on the same browser object whose callbacks are set below, so both follow one
// download. The default ChooseComposition opens the shared TFrmAutoManual window; assigning
// another function replaces the question.
TFormSelProds::TFormSelProds(TCatalogueSession& catalogue)
    : ChooseComposition([] { return TFrmAutoManual::GetInstance().Choose(); }),
      FrameBarraSup1(new foundation::TFrameBarraSup(this)),
      FCatalogue(catalogue),
      FBrowser1(new TFBrowserView(catalogue.Browser(), this)),
      FTexts(new foundation::TLinkedTranslator(
          *this, "TFormSelProds",
          {{"IDS_1", "DESCARGANDO PLANTILLA..."},
           {"IDS_2", "Descargando plantilla a "},
           {"IDS_3", "%f KBps"},
           {"IDS_5",
            "Imposible descargar el producto. Reintentelo de nuevo o póngase en contacto con su "
            "distribuidor"},
           {"IDS_6", "La descarga del producto ha sido cancelada"},
           {"IDS_11", "Selecciona un producto de "},
           {"IDS_12", " y pulsa \"Siguiente\" para continuar"},
           {"IDS_13", "No se pudo obtener la lista de productos."},
           {"IDS_14", "Compruebe su conexión a internet"},
           {"IDS_15", "Error: "}})),
      FSelection(catalogue.Browser()) {
  setObjectName(QStringLiteral("FormSelProds"));
  setWindowTitle(QStringLiteral("Crear un nuevo álbum"));
  // Without a system frame the window has no title bar of its own; FrameBarraSup1 takes that place
  // and is told which window it serves.
  setWindowFlag(Qt::FramelessWindowHint);
  resize(1024, 660);
  FrameBarraSup1->OwnerForm = this;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FrameBarraSup1);
  layout->addWidget(FBrowser1, 1);

  TFBrowser& browser = catalogue.Browser();
  // The empty last part makes the path end in a separator, so it names a directory even where a
  // file name is simply appended to it.
  browser.SetTemplatesDir(foundation::TAppFolders::ExecutableDir() / ".." / ".templates" /
                          "albumes" / "");
  // The callbacks set from here on capture this window and are not taken back in this class, so
  // the window must live as long as the browser can still call them.
  browser.OnCatalogLoaded = [this](TFBrowser&, bool failed, const std::string&,
                                   const std::string&) { CatalogLoaded(failed); };
  browser.OnDownloadStarting = [this] { DownloadStarting(); };
  browser.OnDownloadProgress = [this](TAlbum&, int percent, bool& abort,
                                      const std::string& remaining, double speed) {
    DownloadProgress(percent, abort, remaining, speed);
  };
  browser.OnDownloadStatus = [](TFBrowser&, const std::string&) {};
  FSelection.OnDownloadEnded = [this](TProductSelection::TDownloadEnd end) { DownloadEnded(end); };
  // OnSelectionDone is looked up when the event comes, not now, so it may be assigned after
  // construction; while it is empty the event is dropped. OnTemplateReady works the same way.
  FSelection.OnSelectionDone = [this](int code, bool automatic) {
    if (OnSelectionDone) OnSelectionDone(code, automatic);
  };
  FSelection.OnTemplateReady = [this](bool arrived) {
    if (OnTemplateReady) OnTemplateReady(arrived);
  };
  connect(FBrowser1->btnnext, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("TFormSelProds.btnNextClick", [&] { NextClick(); }); });
  connect(FBrowser1->btnback, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFormSelProds.btnBackClick", [&] {
      // Back at the start page this window is gone, not left behind it to be closed.
      hide();
      FSelection.Back();
    });
  });
  FBrowser1->JvXPButton1->setText(QStringLiteral("Mi cuenta"));
  foundation::TSkinDataLoader::ApplySkin(*this);
}

// The buttons and pages must exist before a category can be selected, and the selection comes
// before show() because showEvent passes the selected album to FSelection.
void TFormSelProds::ShowCatalog(const std::string& category, const TCategoryList& categories) {
  layout()->activate();  // the button strip's width, before the first show
  FBrowser1->BuildCategoryButtons(categories);
  FBrowser1->BuildCategoryPages();
  FBrowser1->SelectCategory(category);
  show();
  raise();
  activateWindow();
}

// Runs at every show, so a language changed since the last one is picked up. The translators must
// follow the language before the instructions are put together from IDS_11, the application name
// and IDS_12.
void TFormSelProds::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  platform::RunGuarded("TFormSelProds.FormShow", [&] {
    FTexts->FollowUserLanguage();
    FBrowser1->Texts->FollowUserLanguage();
    FBrowser1->LInstrucciones->setText(
        FTexts->Text("IDS_11") +
        QString::fromStdString(foundation::TAppFolders::GetApplicationName()) +
        FTexts->Text("IDS_12"));
    FSelection.Shown(FBrowser1->SelectedAlbum());
  });
}

// Waits for a running download before ending the program. ProcessMessages is handed over so that
// the interface can go on handling events during the wait.
void TFormSelProds::closeEvent(QCloseEvent* event) {
  FCatalogue.Browser().WaitForDownload(ProcessMessages);
  event->accept();
  QCoreApplication::quit();
}

// Without a selected album the click does nothing. In batch mode the album itself says whether it
// is a book, otherwise the page view's SelectedBook() does.
void TFormSelProds::NextClick() {
  TAlbum* album = FBrowser1->SelectedAlbum();
  if (album == nullptr) return;
  const bool book = FCatalogue.Settings().BatchMode ? album->IsBook : FBrowser1->SelectedBook();
  // Disabled before the model runs, so that a second click cannot start another selection;
  // DownloadEnded enables the view again.
  FBrowser1->setEnabled(false);
  FSelection.Next(album, book, ChooseComposition);
}

// True leaves the page view to DownloadEnded, which enables it. After false it is enabled here, as
// the request was not taken up.
bool TFormSelProds::DownloadTemplateFor(const std::string& productId,
                                        const std::string& productCode,
                                        const std::string& fileName) {
  FBrowser1->setEnabled(false);
  if (FSelection.DownloadTemplateFor(productId, productCode, fileName)) return true;
  FBrowser1->setEnabled(true);
  return false;
}

// Empty while no album is chosen or the chosen album has no variant yet. ChosenProductCode keeps
// the same rule.
std::string TFormSelProds::ChosenProductId() const {
  const TAlbum* album = FSelection.ChosenAlbum();
  return album && album->ChosenVariant ? album->ChosenVariant->ProductId : std::string();
}

std::string TFormSelProds::ChosenProductCode() const {
  const TAlbum* album = FSelection.ChosenAlbum();
  return album && album->ChosenVariant ? album->ChosenVariant->ProductCode : std::string();
}

// Empty both when no distributor is kept and when the kept one has no mail.
std::string TFormSelProds::GetDistributorMail() const {
  const auto& distributor = FCatalogue.Browser().KeptDistributor();
  return distributor ? distributor->mail.value_or("") : std::string();
}

// A failure is told with the browser's last error. After a success the pages are rebuilt only in a
// visible window; a hidden one gets them from ShowCatalog before it is shown.
void TFormSelProds::CatalogLoaded(bool failed) {
  if (failed) {
    Tell(FTexts->Text("IDS_13") + "\r\n" + FTexts->Text("IDS_14") + "\r\n" +
             FTexts->Text("IDS_15") + QString::fromStdString(FCatalogue.Browser().LastError()),
         foundation::TMsgDlgType::mtError);
  } else if (isVisible()) {
    FBrowser1->BuildCategoryPages();
  }
}

// The progress window is shared, so title, maximum and position are set anew; otherwise the values
// of its last use would show.
void TFormSelProds::ShowProgress(const QString& title) {
  foundation::TFRMProgressBarHE& progress = foundation::GetProgressBarHE(true);
  progress.SetTitle(title);
  progress.SetMax(100);
  progress.SetPosition(0);
  progress.show();
}

// The notice is modal, so the progress window comes up only after it has been closed.
void TFormSelProds::DownloadStarting() {
  TFormMsg::GetInstance().ShowModal();
  ShowProgress(FTexts->Text("IDS_1"));
}

void TFormSelProds::DownloadProgress(int percent, bool& abort, const std::string& remaining,
                                     double speed) {
  foundation::TFRMProgressBarHE& progress = foundation::GetProgressBarHE(true);
  // The model learns whether the progress window is still visible and may set abort. The return
  // below then matters: updating and raising the window would go on for a download that is being
  // stopped.
  FSelection.Progress(progress.isVisible(), abort);
  if (abort) return;
  QString rate = FTexts->Text("IDS_3");
  // The "%f" in the text is replaced as plain characters, not by a format function. A speed of
  // 123.456 becomes "123.46", then "123,46", and the title reads "Descargando plantilla a 123,46
  // KBps".
  rate.replace(QStringLiteral("%f"), QString::number(speed, 'f', 2).replace('.', ','));
  progress.SetTitle(FTexts->Text("IDS_2") + rate);
  progress.SetMax(100);
  progress.SetPosition(percent);
  progress.LTime2->setText(QStringLiteral("Faltan ") + QString::fromStdString(remaining));
  progress.raise();
}

// The progress window is hidden and the page view enabled before a message opens, because the
// message is modal. The availability is refreshed for every end. Ends other than Cancelled and
// Failed give no message.
void TFormSelProds::DownloadEnded(TProductSelection::TDownloadEnd end) {
  foundation::TFRMProgressBarHE& progress = foundation::GetProgressBarHE(true);
  progress.LTime2->clear();
  progress.hide();
  FBrowser1->setEnabled(true);
  FBrowser1->ShowAvailability();
  if (end == TProductSelection::TDownloadEnd::Cancelled)
    Tell(FTexts->Text("IDS_6"), foundation::TMsgDlgType::mtInformation);
  else if (end == TProductSelection::TDownloadEnd::Failed)
    Tell(FTexts->Text("IDS_5"), foundation::TMsgDlgType::mtError);
}

}  // namespace shell
