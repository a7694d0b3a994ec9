/*
 * Builds the map dialog and connects its buttons to TWNDGoogleMapsModel, which works on the web
 * view made by the factory. Searches and snapshots go from the dialog to the model, and the view's
 * load events come back to the model through OnDocumentComplete. GetInstance keeps one shared
 * window, while the public constructor makes independent ones.
 */
#include "sources/ui/wnd_google_maps.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "platform/unhandled.h"
#include "sources/ui/busy_cursor.h"

namespace sources {

using foundation::NamedControl;

namespace {

// Returns a reference to the pointer itself, so callers can both read and replace the shared
// window.
TWNDGoogleMaps*& Instance() {
  static TWNDGoogleMaps* instance = nullptr;
  return instance;
}

}  // namespace

// Owned by the application: it goes before the application does, and is forgotten then.
TWNDGoogleMaps& TWNDGoogleMaps::GetInstance(TMapViewFactory factory) {
  if (Instance() == nullptr) {
    auto* window = new TWNDGoogleMaps(TWNDGoogleMapsModel::InstalledSettings(), std::move(factory));
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    // Without this the static pointer would still point at the deleted window.
    QObject::connect(window, &QObject::destroyed, [] { Instance() = nullptr; });
    // Stored only after construction, so a constructor that throws leaves the pointer null and the
    // next call tries again.
    Instance() = window;
  }
  return *Instance();
}

TWNDGoogleMaps::TWNDGoogleMaps(TWNDGoogleMapsModel::TSettings settings, TMapViewFactory factory,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TWNDGoogleMaps"));
  setWindowTitle(QString::fromUtf8(TWNDGoogleMapsModel::kCaption));
  resize(874, 562);
  auto* panel = NamedControl(new QFrame(this), "PWB");
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  // The view must exist before the model, which is built on a reference to it. FModel is also
  // declared after FView, so it is destroyed first.
  FView = factory(panel);
  FModel = std::make_unique<TWNDGoogleMapsModel>(*FView, std::move(settings));
  WB = FView->Widget();
  // The page keeps this size however the dialog is resized, so the picture's extent does not
  // follow the window's.
  WB->setFixedSize(826, 456);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(WB);

  ESearch = NamedControl(new QLineEdit(this), "ESearch");
  ESearch->setToolTip(QString::fromUtf8("Información del lugar"));
  BSearch = NamedControl(
      new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this),
      "BSearch");
  BSearch->setToolTip(tr("Buscar"));
  BControls = NamedControl(
      new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this), "BControls");
  BControls->setToolTip(tr("Mostrar navegador"));
  BCancel = NamedControl(new QPushButton(tr("Cancelar"), this), "BCancel");
  BOk = NamedControl(new QPushButton(tr("Aceptar"), this), "BOk");

  auto* bar = new QHBoxLayout;
  bar->addWidget(ESearch, 1);
  bar->addWidget(BSearch);
  bar->addWidget(BControls);
  bar->addStretch();
  bar->addWidget(BCancel);
  bar->addWidget(BOk);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(panel, 1);

  siLangLinked1 = new foundation::TLinkedTranslator(*this, "TWNDGoogleMaps");
  siLangLinked1->FollowUserLanguage();
  connect(BSearch, &QPushButton::clicked, this, [this] { BSearchClick(); });
  // Return in the search box runs the same search as the button.
  connect(ESearch, &QLineEdit::returnPressed, this, [this] { BSearchClick(); });
  connect(BControls, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TWNDGoogleMaps.BControlsClick", [this] { FModel->BControlsClick(); });
  });
  connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The handler is in place before the blank page is requested, so that page's completion already
  // reaches the model.
  FView->OnDocumentComplete = [this] { FModel->WBDocumentComplete(); };
  FView->Navigate(QStringLiteral("about:blank"));
}

// FModel is destroyed before FView, so a load that finished in between would call a model that is
// gone; the handler is removed first.
TWNDGoogleMaps::~TWNDGoogleMaps() { FView->OnDocumentComplete = nullptr; }

int TWNDGoogleMaps::Execute() { return foundation::DialogRunner().ExecModal(*this); }

bool TWNDGoogleMaps::SaveSnapshot(const std::filesystem::path& file) {
  // The busy cursor lasts until the function returns, by an exception too.
  const TBusyCursor busy;
  return FModel->SaveSnapshot(file);
}

void TWNDGoogleMaps::BSearchClick() {
  try {
    // Declared inside the try block so that unwinding ends the busy cursor before the error dialog
    // opens.
    const TBusyCursor busy;
    FModel->BSearchClick(ESearch->text().toStdString());
  } catch (const std::exception& error) {
    ShowError(error.what());
  }
}

void TWNDGoogleMaps::ShowError(const std::string& text) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text),
                                        foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
}

}  // namespace sources
