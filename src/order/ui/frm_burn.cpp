/*
 * Collects the customer's contact data and writes the order to a disc or a removable drive.
 * ShowBurnDialog loads the project and runs the window modally; a button leads to Start, which
 * hands the fields to FProject and, unless it refuses, creates a progress window and a writer for
 * the channel. The writer's end arrives in OnDone, which reports the outcome and closes the window
 * if the project asks for it. Cancel only requests the end, so a cancelled run also finishes
 * through OnDone. FWriter is set only while a run is under way, and FProject decides on messages,
 * buttons and the modal result.
 */
#include "order/ui/frm_burn.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "order/burn/burn.h"
#include "order/burn/burn_media.h"
#include "order/ui/wnd_burn_progress.h"
#include "platform/unhandled.h"

namespace order {
namespace {

using TChannel = TBurnProject::TChannel;

struct TField {
  const char* Name;
  const char* Label;
  std::string TBurnCustomer::*Value;
};

// Row order ties each edit to its customer member, because FFields is filled from this table and
// later read by the same index: FFields[4] is EPhone1 and belongs to Phone1. The asterisk is only
// label text; the refusal of incomplete data comes from FProject.Start.
constexpr TField kFields[] = {
    {"EName", "* Nombre:", &TBurnCustomer::Name},
    {"ESurname", "* Apellidos:", &TBurnCustomer::Surname},
    {"EAddress", "Dirección:", &TBurnCustomer::Address},
    {"ECity", "Localidad:", &TBurnCustomer::City},
    {"EPhone1", "* Teléfono 1:", &TBurnCustomer::Phone1},
    {"EPhone2", "Teléfono 2:", &TBurnCustomer::Phone2},
    {"EMail", "E-mail:", &TBurnCustomer::Email},
};

QIcon ButtonPicture(const char* name) {
  // With the program in app/bin this gives app/recursos/ico/name; lexically_normal removes the
  // ".." without looking at the disk.
  const auto file = (foundation::TAppFolders::ExecutableDir() / ".." / "recursos" / "ico" / name)
                        .lexically_normal();
  return QIcon(QString::fromStdString(file.string()));
}

}  // namespace

TFrmBurn::TFrmBurn(std::vector<std::string> discAddresses,
                   std::shared_ptr<const TRemovableDrives> drives)
    : FDiscAddresses(std::move(discAddresses)),
      FDrives(std::move(drives)),
      FBurnDisc(foundation::NamedControl(new QPushButton(QStringLiteral("Grabar en CD / DVD")),
                                         "btnBurnCD")),
      FBurnDrive(foundation::NamedControl(
          new QPushButton(QStringLiteral("Grabar en unidad de memoria")), "btnBurnMemory")),
      FTexts(new foundation::TLinkedTranslator(
          *this, "TFrmBurn",
          {
              {"IDS_5", "Ha de rellenar los campos marcados con un *"},
              {"IDS_35", "El proyecto se ha grabado correctamente"},
              {"IDS_36", "La grabación ha fallado o ha sido cancelada: "},
              {"IDS_37", "El pedido se ha grabado correctamente"},
              {"IDS_38", "La escritura ha fallado o ha sido cancelada: "},
              {"IDS_39", "Introduzca un disco donde grabar el pedido"},
              {"IDS_40", "Introduzca un dispositivo removible donde grabar el pedido"},
          })) {
  setObjectName(QStringLiteral("FrmBurn"));
  setWindowTitle(QStringLiteral("Grabar pedido en CD o memoria"));
  FBurnDisc->setIcon(ButtonPicture("grabar_cd.png"));
  FBurnDrive->setIcon(ButtonPicture("grabaar_unidad.png"));
  // Qt does not support exceptions leaving a slot, so the work runs inside RunGuarded.
  connect(FBurnDisc, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFrmBurnProject.StartDiscBurn", [&] { StartDiscBurn(); });
  });
  connect(FBurnDrive, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFrmBurnProject.StartDriveCopy", [&] { StartDriveCopy(); });
  });

  auto* pager = new QTabWidget(this);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("FrmBurnProject"));
  pager->addTab(page, QStringLiteral("Datos del usuario"));
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QStringLiteral("Los campos marcados con un * son obligatorios")), 0, 0,
                  1, 2);
  // Row 0 holds the hint, the fields take rows 1 to 7, and row ends at 8 for the two buttons.
  int row = 1;
  for (const TField& field : kFields) {
    auto* edit = foundation::NamedControl(new QLineEdit, field.Name);
    grid->addWidget(new QLabel(QString::fromUtf8(field.Label)), row, 0);
    grid->addWidget(edit, row++, 1);
    FFields.push_back(edit);
  }
  grid->addWidget(FBurnDisc, row, 0);
  grid->addWidget(FBurnDrive, row, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pager);
}

TFrmBurn::~TFrmBurn() = default;

int TFrmBurn::ShowBurnDialog(const std::filesystem::path& projectFile,
                             const std::filesystem::path& customerFile, bool) {
  // Begin comes first, since the fields and the button states are both taken from FProject. The
  // window is reused, so this refills it for every order.
  FProject.Begin(projectFile, customerFile);
  ShowFields();
  UpdateButtons();
  foundation::DialogRunner().ExecModal(*this);
  return FProject.ModalResult();
}

void TFrmBurn::showEvent(QShowEvent* event) {
  platform::RunGuarded("TFrmBurn.FormShow", [&] { FTexts->FollowUserLanguage(); });
  QDialog::showEvent(event);
}

// Escape and the title bar's close button end here; the caller gets the project's result instead
// of QDialog's Rejected.
void TFrmBurn::reject() { done(FProject.ModalResult()); }

// OnClosed runs after the base class has hidden the dialog, whether the close came from reject or
// from OnDone.
void TFrmBurn::done(int result) {
  QDialog::done(result);
  if (OnClosed) OnClosed();
}

void TFrmBurn::StartDiscBurn() { Start(TChannel::Disc); }
void TFrmBurn::StartDriveCopy() { Start(TChannel::Drive); }
void TFrmBurn::CancelBurn() { Cancel(TChannel::Disc); }
void TFrmBurn::CancelCopy() { Cancel(TChannel::Drive); }

void TFrmBurn::Start(TChannel channel) {
  // The edits must reach FProject before Start, which works on its customer data. Of a refusal
  // only the fact that the text is not empty counts; the user sees the translated IDS_5.
  ReadFields();
  const std::string refused = FProject.Start(channel);
  if (!refused.empty()) {
    Tell(FTexts->Text("IDS_5"));
    return;
  }
  const bool disc = channel == TChannel::Disc;
  const std::vector<std::filesystem::path> files{FProject.ProjectFile(), FProject.CustomerFile()};
  if (disc) {
    FProgress = std::make_unique<TWNDBurnProgress>();
    FWriter = std::make_unique<TBurn>(*FProgress, files, FDiscAddresses);
  } else {
    FProgress = std::make_unique<TWNDBurnRemovableProgress>([this] { return FDrives->List(); });
    FWriter = std::make_unique<TBurnMedia>(*FProgress, files, *FDrives);
  }
  FWriter->SetTimeScale(FTimeScale);
  // The time scale and both callbacks are set before the writer starts, so that its run finds them
  // in place.
  FWriter->OnTerminate = [this, channel] {
    platform::RunGuarded("TFrmBurnProject.OnDone", [&] { OnDone(channel); });
  };
  FProgress->OnCancel = [this, channel] { Cancel(channel); };
  FWriter->Start();
  // FProgress has to live until ShowProgress returns, because the writer holds a reference to it
  // and OnDone closes it.
  FProgress->ShowProgress(FTexts->Text(disc ? "IDS_39" : "IDS_40"));
  FProgress.reset();
}

void TFrmBurn::Cancel(TChannel channel) {
  // Without a writer there is nothing to stop, so a late cancel changes neither the project nor
  // the cursor.
  if (!FWriter) return;
  FProject.Cancel(channel);
  UpdateButtons();
  // Set before Terminate, so that OnDone finds the wait cursor and can restore it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FWriter->Terminate();
}

void TFrmBurn::OnDone(TChannel channel) {
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  // Result and text are copied out first, because the reset destroys the writer that holds them.
  const bool result = FWriter->Result();
  const std::string text = FWriter->ResultText();
  FWriter.reset();
  if (FProgress) FProgress->CloseProgress();
  const std::string message = FProject.Done(channel, result, text);
  Tell(QString::fromStdString(message));
  UpdateButtons();
  // Asked after Done has recorded the outcome, and after the user has been told; otherwise the
  // window stays open for another try.
  if (FProject.CloseRequested()) done(FProject.ModalResult());
}

void TFrmBurn::ReadFields() {
  for (size_t i = 0; i < FFields.size(); ++i)
    FProject.Customer().*kFields[i].Value = FFields[i]->text().toStdString();
}

void TFrmBurn::ShowFields() {
  for (size_t i = 0; i < FFields.size(); ++i)
    FFields[i]->setText(QString::fromStdString(FProject.Customer().*kFields[i].Value));
}

void TFrmBurn::UpdateButtons() {
  FBurnDisc->setEnabled(FProject.Enabled(TChannel::Disc));
  FBurnDrive->setEnabled(FProject.Enabled(TChannel::Drive));
}

void TFrmBurn::Tell(const QString& text) {
  foundation::DialogRunner().MessageDlg(text, foundation::TMsgDlgType::mtInformation,
                                        QMessageBox::Ok, this);
}

TFrmBurn& GetFrmBurn() {
  // Created on the first call, which needs a running QApplication, and never deleted, so no widget
  // is destroyed during static destruction after the application object has gone.
  static TFrmBurn* window = new TFrmBurn;
  return *window;
}

}  // namespace order
