/*
 * Runs one retouch visit in a window that is kept between visits. Retouch checks whether a visit
 * is possible, loads the photo frame's shape and runs the window modally; the buttons end the
 * visit through Finish or DiscardSelection on the inner frame. FShape links loading to accepting
 * and is not owned, so the shape must outlive the visit.
 */
#include "editor/ui/properties/form_big_ima.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "album/shapes/background.h"
#include "editor/ui/properties/frame_big_imas.h"
#include "editor/ui/properties/retouch_button.h"
#include "editor/ui/widgets/wait_cursor.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frame_barra_sup.h"
#include "foundation/ui/img_btn_nou.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"

namespace editor {

TFormBigIma* TFormBigIma::FInstance = nullptr;

TFormBigIma& TFormBigIma::GetInstance() {
  if (!FInstance) FInstance = new TFormBigIma;
  return *FInstance;
}

TFormBigIma::TFormBigIma() : QDialog(nullptr, Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormBigIma"));
  setWindowTitle(QStringLiteral("Editor de imágenes"));
  setFixedSize(kClientWidth, kClientHeight);
  FrameBarraSup1 = foundation::NamedControl(new foundation::TFrameBarraSup(this), "FrameBarraSup1");
  FrameBarraSup1->OwnerForm = this;
  FrameBarraSup1->titol->setText(windowTitle());
  // The title bar's close button takes the same path as "Cancelar", so an open selection is
  // dropped there too.
  FrameBarraSup1->btnClose->OnClick = [this] { btnCancelClick(); };
  FrameBigImas1 = foundation::NamedControl(new TFrameBigImas(this), "FrameBigImas1");
  btnOk = RetouchButton(this, "btnOk", QStringLiteral("Aceptar"), "aceptar.png");
  btnCancel = RetouchButton(this, "btnCancel", QStringLiteral("Cancelar"), "salir.png");
  for (QPushButton* button : {btnOk, btnCancel}) button->setFixedSize(129, 32);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  bar->addWidget(btnOk);
  bar->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(FrameBarraSup1);
  layout->addWidget(FrameBigImas1, 1);
  layout->addLayout(bar);
  connect(btnOk, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("TFormBigIma.btnOkClick", [this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFormBigIma.btnCancelClick", [this] { btnCancelClick(); });
  });
  foundation::TSkinDataLoader::ApplySkin(*this);
}

TFormBigIma::~TFormBigIma() {
  if (FInstance == this) FInstance = nullptr;
}

bool TFormBigIma::Retouch(album::TBitmapShape& shape) {
  const auto* background = dynamic_cast<const album::TBackGround*>(&shape);
  // Tested before GetInstance, so a refused call doesn't build the window. For a shape that is no
  // page background the cast gives null, and its file name isn't looked at.
  if ((background && background->GetFileName().empty()) || TWaitCursor::Busy()) return false;
  TFormBigIma& window = GetInstance();
  {
    // The inner scope ends the wait cursor before the modal run, which would otherwise last as
    // long as the user keeps the window open.
    TWaitCursor wait;
    window.LoadShape(shape);
  }
  foundation::DialogRunner().ExecModal(window);
  shape.Refresh();
  return true;
}

void TFormBigIma::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres within the area that taskbars leave free. If that is 1920 x 1040, its centre is (959,
  // 519); less the window's own centre (385, 270), the top left corner goes to (574, 249). Without
  // a screen the window stays where it is.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TFormBigIma::LoadShape(album::TBitmapShape& shape) {
  FShape = &shape;
  // Before the first showing the layout has not yet sized its widgets. Activating it gives the
  // inner frame its real size before the shape is loaded into it.
  layout()->activate();
  FrameBigImas1->LoadShape(shape);
}

void TFormBigIma::btnOkClick() {
  // Without a loaded shape, or when Finish returns false, the click leaves the window open.
  if (FShape && FrameBigImas1->Finish(*FShape)) accept();
}

void TFormBigIma::btnCancelClick() {
  // The selection goes first, while the visit is still running; the frame is reused and would
  // carry it into the next one.
  FrameBigImas1->DiscardSelection();
  reject();
}

}  // namespace editor
