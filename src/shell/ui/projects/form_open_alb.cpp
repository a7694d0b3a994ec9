/*
 * Lets the user pick a saved project and open, delete, restore or repair it. The frame holds the
 * folder view and the selection, and the button handlers read that selection afresh through
 * Selected(). The project work itself is done by TOpenProjectActions, while this window asks first
 * and reports afterwards. The outcome leaves through OnChoice: 0 to open the selected project, 1
 * to go back.
 */
#include "shell/ui/projects/form_open_alb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <system_error>

#include "foundation/settings/mru.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frm_progress_bar_he.h"
#include "platform/unhandled.h"
#include "shell/projects/open_project_actions.h"
#include "shell/projects/project_file_filter.h"
#include "shell/selection/customer_area_link.h"
#include "shell/ui/projects/frame_open_doc_xml.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

using foundation::TMsgDlgType;

QString Text(const std::string& text) { return QString::fromStdString(text); }

void Inform(const std::string& text, TMsgDlgType type = TMsgDlgType::mtInformation) {
  foundation::DialogRunner().MessageDlg(Text(text), type, QMessageBox::Ok);
}

bool Ask(const std::string& text) {
  return foundation::DialogRunner().MessageDlg(Text(text), TMsgDlgType::mtConfirmation,
                                               QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

QPushButton* Button(const char* name, const char* caption, TFormOpenAlb* window,
                    void (TFormOpenAlb::*click)()) {
  auto* button = new QPushButton(QString::fromUtf8(caption));
  button->setObjectName(QString::fromLatin1(name));
  // Clicks run inside RunGuarded under the handler's name: "btnNext" gives
  // "TFormOpenAlb.btnNextClick". The lambda keeps the bare name pointer, so callers must pass a
  // string literal. With the window as context, the connection ends when the window does.
  QObject::connect(button, &QPushButton::clicked, window, [window, name, click] {
    platform::RunGuarded(std::string("TFormOpenAlb.") + name + "Click",
                         [&] { (window->*click)(); });
  });
  return button;
}

// The pictures of a package's page thumbnails that the browser shows.
const std::vector<std::string> kPictureExtensions{".jpg", ".jpeg", ".png", ".bmp"};

}  // namespace

// FrameOpenDocXML1 must stay declared ahead of FSetup, because its initializer reads
// setup.ExecutableDir before FSetup moves setup away. From then on the body may use only FSetup.
TFormOpenAlb::TFormOpenAlb(TOpenProjectSetup setup, persist::TPersistManager& manager,
                           foundation::TMRU& mru)
    : FrameOpenDocXML1(new TFrameOpenDocXML(
          manager, TProjectFileFilter::ForInstallation(setup.ExecutableDir), kPictureExtensions)),
      btnNext(Button("btnNext", "Siguiente", this, &TFormOpenAlb::btnNextClick)),
      btnBack(Button("btnBack", "Anterior", this, &TFormOpenAlb::btnBackClick)),
      BDelete(Button("BDelete", "Eliminar proyecto", this, &TFormOpenAlb::BDeleteClick)),
      JvXPButton1(Button("JvXPButton1", "Mi cuenta", this, &TFormOpenAlb::JvXPButton1Click)),
      FSetup(std::move(setup)),
      FMru(mru),
      FPageCaption(new QLabel),
      FHint(new QLabel) {
  setObjectName(QStringLiteral("FormOpenAlb"));
  setWindowTitle(QStringLiteral("Abrir un proyecto guardado"));
  FPageCaption->setObjectName(QStringLiteral("lblPageCaption"));
  FHint->setObjectName(QStringLiteral("lblHint"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BDelete);
  buttons->addWidget(JvXPButton1);
  buttons->addStretch();
  buttons->addWidget(btnBack);
  buttons->addWidget(btnNext);
  // The widgets were made without a parent; installing this layout gives them to the window, which
  // then owns and deletes them.
  auto* layout = new QVBoxLayout(this);
  auto* logo = new QLabel;
  logo->setObjectName(QStringLiteral("Image1"));
  logo->setPixmap(QPixmap(QString::fromStdString(
      (FSetup.ExecutableDir / ".." / "recursos" / "logos" / "logo.png").string())));
  layout->addWidget(logo);
  layout->addWidget(FPageCaption);
  layout->addWidget(FHint);
  layout->addWidget(FrameOpenDocXML1, 1);
  layout->addLayout(buttons);
  resize(900, 600);

  FillDriveList();
  // The projects folder may be absent on a first run. A failure to create it is ignored, so the
  // window still opens.
  std::error_code ignored;
  fs::create_directories(FSetup.Folders.Projects, ignored);
  FrameOpenDocXML1->ShowFolder(FSetup.Folders.Projects);
  // Stays hidden until OnSelect reports a selection whose file exists.
  BDelete->setVisible(false);
  FrameOpenDocXML1->OnSelect = [this] { ShowDeleteForSelection(); };
  FrameOpenDocXML1->OnListKeyDown = [this](QKeyEvent& key) {
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+R does nothing.
    if (key.key() == Qt::Key_R && key.modifiers() == Qt::ControlModifier) CompactarReparar2Click();
  };
}

void TFormOpenAlb::FillDriveList() {
  FrameOpenDocXML1->SetDriveList(
      TProjectShortcuts::Drives(FSetup.MountTable),
      TProjectShortcuts::Extra(FSetup.Folders, FSetup.ApplicationName, FMru.Projects),
      FSetup.Folders.Home);
}

// The list is read again at each showing, since files may have changed while the window was
// hidden. An already visible window is brought to the front.
void TFormOpenAlb::ShowAndRaise() {
  FPageCaption->setText(Text(TOpenProjectActions::PageCaption(FSetup.ApplicationName)));
  FHint->setText(Text(TOpenProjectActions::Hint(FSetup.ApplicationName)));
  FrameOpenDocXML1->RefreshFileList();
  show();
  raise();
  activateWindow();
}

void TFormOpenAlb::SelectFile(const fs::path& file) { FrameOpenDocXML1->SelectFile(file); }

TSelectedProject TFormOpenAlb::Selected() const { return FrameOpenDocXML1->Selected(); }

bool TFormOpenAlb::SelectedFileExists() const {
  // Selected() returns a temporary; binding its File member to a const reference keeps that
  // temporary alive to the end of the function.
  const fs::path& file = Selected().File;
  std::error_code ignored;
  return !file.empty() && fs::is_regular_file(file, ignored);
}

void TFormOpenAlb::ShowDeleteForSelection() { BDelete->setVisible(SelectedFileExists()); }

// Checks the selection in steps: nothing selected and a file gone from disk each end with their
// own message. A conversion notice only informs, and opening goes on.
void TFormOpenAlb::btnNextClick() {
  const fs::path file = Selected().File;
  if (file.empty()) return Inform(TOpenProjectActions::kSelectFirst);
  if (!SelectedFileExists()) return Inform(TOpenProjectActions::kFileMissing + file.string());
  if (const auto notice = TOpenProjectActions::ConversionNotice(file)) Inform(*notice);
  // Records the project's folder, not the file, and does so before the opening is tried, so it is
  // remembered even if that fails.
  FMru.Add(false, file.parent_path().string());
  // A true answer from OnChoice(0) ends the matter. If it answers false or is not set, a restore
  // is offered, provided the file can be restored.
  if (!(OnChoice && OnChoice(0)) && TOpenProjectActions::CanRestore(file)) OfferRestore(file);
}

void TFormOpenAlb::OfferRestore(const fs::path& file) {
  if (!Ask(TOpenProjectActions::RestoreQuestion())) return;
  {
    // The guard brings the normal cursor back even when Restore throws. Its block ends before the
    // message below, which therefore appears without the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TOpenProjectActions::Restore(file);
  }
  FrameOpenDocXML1->RefreshFileList();
  Inform(TOpenProjectActions::kRestored);
}

// hide() sends no close event, so going back does not reach closeEvent(), which would quit the
// program.
void TFormOpenAlb::btnBackClick() {
  // Back at the start page this window is gone, not left behind it to be closed.
  hide();
  if (OnChoice) OnChoice(1);
}

// The customer area as the catalogue opens it.
void TFormOpenAlb::JvXPButton1Click() {
  OpenUrl(TCustomerAreaLink::Address(TCustomerAreaLink::ForInstallation(CustomerLoggedIn())));
}

void TFormOpenAlb::BDeleteClick() {
  // A copy, because the selection is cleared before the file is deleted.
  const fs::path file = Selected().File;
  if (!Ask(TOpenProjectActions::DeleteQuestion(file))) return;
  FrameOpenDocXML1->ClearListSelection();
  FrameOpenDocXML1->ClearSelection();
  try {
    TOpenProjectActions::Delete(file);
  } catch (const std::exception& error) {
    Inform(error.what(), TMsgDlgType::mtError);
  }
  // Runs after a failed deletion too, so the list shows what is really on disk.
  FrameOpenDocXML1->RefreshFileList();
}

void TFormOpenAlb::CompactarReparar2Click() {
  if (!SelectedFileExists()) return;
  const fs::path file = Selected().File;
  if (!Ask(TOpenProjectActions::RepairQuestion(file))) return;
  FrameOpenDocXML1->ClearListSelection();
  if (TProjectFileFilter::KindOf(file) == TProjectKind::Store) Repair(file);
}

// Runs the repair behind a progress window counting 0 to 100 and tells three outcomes apart: an
// exception leaves result empty and reads as not started, Done shows the log, and anything else
// shows the failure text followed by the log.
void TFormOpenAlb::Repair(const fs::path& file) {
  foundation::TFRMProgressBarHE& progress = foundation::GetProgressBarHE(false);
  progress.SetTitle(QString::fromUtf8(TOpenProjectActions::kProgressTitle));
  progress.SetMax(100);
  progress.SetPosition(0);
  progress.show();
  std::optional<TOpenProjectActions::TRepairResult> result;  // none: the repair did not start
  try {
    result = TOpenProjectActions::Repair(file, [&](int percent) {
      progress.SetMax(100);
      progress.SetPosition(percent);
      // repaint() draws at once; update() would wait for the event loop, which does not run again
      // until the repair returns.
      progress.repaint();
    });
  } catch (const std::exception&) {
    result.reset();
  }
  // Reached after an exception as well, so the progress window never stays up behind the message.
  progress.hide();
  if (!result)
    Inform(TOpenProjectActions::kRepairNotStarted, TMsgDlgType::mtError);
  else if (result->Done)
    Inform(result->Log);
  else
    Inform(std::string(TOpenProjectActions::kRepairFailed) + TOpenProjectActions::kLineBreak +
               result->Log,
           TMsgDlgType::mtError);
  FrameOpenDocXML1->ClearSelection();
  FrameOpenDocXML1->JamShelllist1->viewport()->update();
}

// Closing this window ends the whole program, whereas the other ways out go through OnChoice.
void TFormOpenAlb::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  QCoreApplication::quit();
}

}  // namespace shell
