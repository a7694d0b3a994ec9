/*
 * Exports an album to a preview folder and plays it in a page-flip viewer laid over a panel.
 * ShowBook drives this: it makes the viewer on demand, raises the shared progress window, runs the
 * export and loads the resulting folder. From then on the viewer's commands go through
 * PlayerCommand to the exporter, whose errors and percentages come back through the two callbacks
 * set in the constructor.
 */
#include "editor/ui/flipbook/flip_frame_preview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "editor/ui/flipbook/flip_book_view.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frm_progress_bar_he.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"

namespace editor {

namespace {

constexpr const char* kErrorKey = "IDS_0";
constexpr const char* kLoadingKey = "IDS_2";

// The shared progress window while the book is written.
class TProgressShown {
 public:
  // The window is shared, so values left from earlier use are reset before it shows. The
  // destructor hides it on every way out of ShowBook, a false return or an exception included.
  explicit TProgressShown(const QString& title) : FProgress(foundation::GetProgressBarHE(false)) {
    FProgress.ProgressBar2->setMaximum(100);
    FProgress.ProgressBar2->setValue(0);
    FProgress.LTime2->clear();
    FProgress.SetTitle(title);
    FProgress.show();
    QCoreApplication::processEvents();
  }
  ~TProgressShown() { FProgress.hide(); }
  TProgressShown(const TProgressShown&) = delete;
  TProgressShown& operator=(const TProgressShown&) = delete;

 private:
  foundation::TFRMProgressBarHE& FProgress;
};

}  // namespace

TFramePreview::TFramePreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FramePreview"));
  resize(1024, 728);
  contdoc = foundation::NamedControl(new QWidget(this), "contdoc");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(contdoc);
  contdoc->installEventFilter(this);
  siLangLinked1 = new foundation::TLinkedTranslator(
      *this, "TFramePreview",
      {{kErrorKey, "Se ha producido un error en la previsualización:"},
       {kLoadingKey, "Cargando previsualización"}});
  FPreview.OnError = [this](const std::string& message) { ShowExportError(message); };
  FPreview.OnProgress = [this](int percent) { ShowExportProgress(percent); };
}

// No layout sizes the viewer inside contdoc, so it takes the panel's size here and eventFilter
// keeps it in step afterwards.
void TFramePreview::CreatePlayer() {
  FPlayer = new TFlipBookView(contdoc);
  FPlayer->setGeometry(0, 0, contdoc->width(), contdoc->height());
  FPlayer->OnCommand = [this](const std::string& command, const std::string& arguments) {
    PlayerCommand(command, arguments);
  };
}

// The viewer is made before the export, so after a false return or an exception it still exists,
// without the new book loaded, and the next call reuses it.
bool TFramePreview::ShowBook(album::TDocument& document, int pageIndex, bool keepView) {
  if (FPlayer == nullptr) CreatePlayer();
  const TProgressShown progress(siLangLinked1->Text(kLoadingKey));
  if (!FPreview.ShowBook(document, pageIndex, keepView)) return false;
  FPlayer->Load(FPreview.PreviewFolder());
  FPlayer->show();
  FPlayer->raise();
  FPlayer->setFocus();
  return true;
}

void TFramePreview::FreePlayer() {
  delete FPlayer;
  // The null pointer makes the next ShowBook build a new viewer and keeps eventFilter from
  // touching the deleted one.
  FPlayer = nullptr;
}

void TFramePreview::RestoreDocument() { FPreview.RestoreDocument(); }

void TFramePreview::PlayerCommand(const std::string& command, const std::string& arguments) {
  // An exception ends here as a message box instead of passing back into the viewer that made the
  // call.
  try {
    FPreview.PlayerCommand(command, arguments);
  } catch (const std::exception& error) {
    ShowExportError(error.what());
  }
}

void TFramePreview::ShowExportError(const std::string& message) {
  foundation::DialogRunner().MessageDlg(
      siLangLinked1->Text(kErrorKey) + QStringLiteral("\r\n") + QString::fromStdString(message),
      foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
}

void TFramePreview::ShowExportProgress(int percent) {
  foundation::TFRMProgressBarHE& progress = foundation::GetProgressBarHE(false);
  // The number is put into the suffix alone, so a percent sign in the translated text is left as
  // it is; 40 gives "(40%)".
  progress.SetTitle(siLangLinked1->Text(kLoadingKey) + QStringLiteral(" (%1%)").arg(percent));
  progress.ProgressBar2->setMaximum(100);
  progress.ProgressBar2->setValue(percent);
  progress.LTime2->clear();
}

bool TFramePreview::eventFilter(QObject* watched, QEvent* event) {
  // The panel can be resized while there is no viewer, before the first ShowBook or after
  // FreePlayer. The event is only observed, so contdoc still handles it.
  if (watched == contdoc && event->type() == QEvent::Resize && FPlayer != nullptr)
    FPlayer->setGeometry(0, 0, contdoc->width(), contdoc->height());
  return QWidget::eventFilter(watched, event);
}

}  // namespace editor
