#include "editor/ui/form_auto_fill_old.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/ui/frm_auto_folders.h"
#include "editor/ui/frm_auto_old_photos.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/util/mount_table.h"

namespace editor {

TFormAutoFillOld::TFormAutoFillOld(IAutoFillEditor& editor, IProgressView& progress,
                                   QWidget* parent)
    : QDialog(parent),
      FWizard(editor, progress, FDialogs),
      FNumPages(new QComboBox(this)),
      FOrder(new QComboBox(this)),
      FTitle(new QLineEdit(this)),
      FRatio(new QLabel(this)),
      FPhotos(new TFrmAutoOldPhotos(this, FWizard.Photos(), FWizard.CoverPhotos(), FDialogs,
                                    foundation::ListBlockMounts())) {
  setObjectName("FormAutoFillOld");
  setWindowTitle(QString::fromUtf8(kCaption));
  FNumPages->setObjectName("CBNumpag");
  FOrder->setObjectName("CBOrdre");
  FTitle->setObjectName("ETitol");
  FRatio->setObjectName("LRatio");
  for (const char* order : kOrders) FOrder->addItem(QString::fromUtf8(order));
  auto* options = new QFormLayout;
  options->addRow(QString::fromUtf8("Título:"), FTitle);
  options->addRow(QString::fromUtf8("Orden de las imágenes:"), FOrder);
  options->addRow(QString::fromUtf8("Número de páginas del álbum:"), FNumPages);
  options->addRow(FRatio);
  auto* ok = new QPushButton(QString::fromUtf8("Aceptar"), this);
  ok->setObjectName("btnok");
  auto* cancel = new QPushButton(QString::fromUtf8("Cancelar"), this);
  cancel->setObjectName("btncancel");
  auto* bar = new QHBoxLayout;
  bar->addWidget(cancel);
  bar->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPhotos, 1);
  layout->addLayout(options);
  layout->addLayout(bar);
  connect(ok, &QPushButton::clicked, this, &TFormAutoFillOld::btnokClick);
  connect(cancel, &QPushButton::clicked, this, &TFormAutoFillOld::btncancelClick);
  connect(FNumPages, &QComboBox::currentIndexChanged, this, &TFormAutoFillOld::OptionsChanged);
  connect(FOrder, &QComboBox::currentIndexChanged, this, &TFormAutoFillOld::OptionsChanged);
  connect(FTitle, &QLineEdit::editingFinished, this, &TFormAutoFillOld::OptionsChanged);
  FPhotos->OnPhotosChanged = [this](bool body) { body ? PhotosChanged() : CoverChanged(); };
}

int TFormAutoFillOld::Execute(album::TDocument& document, std::vector<int> pageCounts) {
  FWizard.Execute(document, std::move(pageCounts));
  {
    const QSignalBlocker detached(FNumPages);
    FNumPages->clear();
    for (int count : FWizard.PageCounts()) FNumPages->addItem(QString::number(count));
    FNumPages->setCurrentIndex(0);
  }
  ShowRatio();
  FPhotos->Folders().SetFolder(FInitialFolder.empty() ? std::filesystem::current_path()
                                                      : FInitialFolder);
  FPhotos->LoadFolder(FPhotos->Folders().Folder());
  return foundation::DialogRunner().ExecModal(*this);
}

void TFormAutoFillOld::PhotosChanged() {
  ShowRatio();
  CoverChanged();
}

void TFormAutoFillOld::CoverChanged() {
  try {
    FWizard.LayoutPreview();
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
}

void TFormAutoFillOld::OptionsChanged() {
  TOldCompositionChoices& choices = FWizard.Choices();
  choices.Order = static_cast<TPhotoOrder>(FOrder->currentIndex());
  choices.Title = FTitle->text().toStdString();
  try {
    FWizard.SelectPageCount(FNumPages->currentIndex());
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
  ShowRatio();
}

void TFormAutoFillOld::ShowRatio() { FRatio->setText(QString::fromStdString(FWizard.RatioText())); }

void TFormAutoFillOld::btnokClick() {
  if (QApplication::overrideCursor()) return;
  if (const std::optional<int> result = FWizard.Accept()) done(*result);
}

void TFormAutoFillOld::btncancelClick() {
  if (QApplication::overrideCursor()) return;
  done(FWizard.Cancel());
}

// However the window closes, the document renders as before.
void TFormAutoFillOld::done(int result) {
  FPhotos->FreeChosenTiles();
  FWizard.Close();
  QDialog::done(result);
}

}  // namespace editor
