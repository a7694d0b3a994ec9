/*
 * Builds a title bar from nested layouts, loads its pictures and passes its clicks on to windows.
 * The constructor's order matters: the buttons take their sizes from the loaded pictures, and the
 * bar's height is then taken from the buttons. The bar picture stands outside the layouts and
 * follows its panel through the event filter. The embedding form sets OwnerForm and OnCloseQuery
 * afterwards, which is why the title is filled in only when the frame is shown.
 */
#include "foundation/ui/frame_barra_sup.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/settings/settings.h"
#include "foundation/ui/img_btn_nou.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/picture_files.h"
#include "foundation/ui/skin_data_loader.h"

namespace foundation {
namespace {

// The bar's height and its buttons' sizes while their pictures are missing.
constexpr int kBarHeight = 21;
constexpr QSize kCloseSize(19, kBarHeight);
constexpr QSize kMinSize(22, kBarHeight);

// Normal, pressed and disabled pictures from one file, the hover picture from another.
void LoadButtonPictures(TImgBtnNou& button, std::string_view normal, std::string_view hover) {
  const QPixmap picture = LoadPicture(MaquetadorPicture(normal));
  button.SetPic(picture);
  button.SetPicDown(picture);
  button.SetpicDisabled(picture);
  // Without a hover file the normal picture is used again, so the button looks the same under the
  // mouse.
  button.SetpicOver(hover.empty() ? picture : LoadPicture(MaquetadorPicture(hover)));
  button.Setenabled(true);
  button.ShowPic();
}

// A picture button as large as its picture, so that the picture is drawn as it was made.
void FitToPicture(TImgBtnNou& button, QSize missing) {
  // A null pixmap measures 0 by 0 and would leave no area to click, hence the substitute size.
  button.setFixedSize(button.Pic().isNull() ? missing : button.Pic().size());
}

// ReadProductId delivers the edition through its argument. An exception while reading counts as
// another edition, so the frame still opens, without the Chat button.
bool IsChatEdition() {
  try {
    std::string edition;
    ReadProductId(edition);
    return edition == "QUIRN";
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TFrameBarraSup::TFrameBarraSup(QWidget* owner) : QFrame(owner) {
  setObjectName(QStringLiteral("FrameBarraSup"));
  JvXPContainer1 = NamedControl(new QFrame(this), "JvXPContainer1");
  btnClose = NamedControl(new TImgBtnNou(JvXPContainer1), "btnClose");
  spSkinPanel1 = NamedControl(new QWidget(JvXPContainer1), "spSkinPanel1");
  btnMin = NamedControl(new TImgBtnNou(spSkinPanel1), "btnMin");
  titol = NamedControl(new QLabel(spSkinPanel1), "titol");
  Version = NamedControl(new QLabel(spSkinPanel1), "Version");
  Barra = NamedControl(new TImgBtnNou(spSkinPanel1), "Barra");
  BChat = NamedControl(new TJvXPButton(spSkinPanel1), "BChat");

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(JvXPContainer1);
  // The stretch keeps the bar at the top when the frame is given more height than the bar needs.
  outer->addStretch();
  auto* container = new QHBoxLayout(JvXPContainer1);
  container->setContentsMargins(0, 0, 0, 0);
  container->setSpacing(0);
  container->addWidget(spSkinPanel1, 1);
  container->addWidget(btnClose);
  btnClose->SetAutoSize(false);
  btnMin->SetAutoSize(false);
  spSkinPanel1->setAttribute(Qt::WA_TranslucentBackground);

  // The bar picture is the panel's stretched background; the others lie on top of it.
  Barra->SetAutoSize(false);
  // No layout holds Barra, so eventFilter must see the panel's resizes to keep the picture as
  // large as the panel.
  spSkinPanel1->installEventFilter(this);
  auto* panel = new QHBoxLayout(spSkinPanel1);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  titol->setAlignment(Qt::AlignCenter);
  BChat->setText(QStringLiteral("Chat"));
  panel->addWidget(titol, 1);
  panel->addWidget(BChat);
  panel->addWidget(Version);
  panel->addWidget(btnMin);
  // Barra was created after the minimise button and the labels, and a later sibling lies on top;
  // without this it would cover them.
  Barra->lower();

  TSkinDataLoader::ApplySkin(*this);
  BChat->setVisible(IsChatEdition());
  LoadButtonPictures(*Barra, "barra_prog.png", {});
  LoadButtonPictures(*btnMin, "minimizar.png", "minimizar2.png");
  LoadButtonPictures(*btnClose, "cerrar.png", "cerrar2.png");
  FitToPicture(*btnClose, kCloseSize);
  FitToPicture(*btnMin, kMinSize);
  BChat->setFixedSize(65, BChat->minimumSizeHint().height());
  // The tallest part sets the height: with buttons 21 and 24 high, a bar picture of 30 and a Chat
  // button of 26 it is 30. Barra counts by its picture, since its own height follows the panel.
  // BChat counts even when hidden.
  JvXPContainer1->setFixedHeight(std::max(
      {kBarHeight, btnClose->height(), btnMin->height(), Barra->Pic().height(), BChat->height()}));
  btnClose->OnClick = [this] { btnCloseClick(); };
  btnMin->OnClick = [this] { btnMinClick(); };
}

bool TFrameBarraSup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == spSkinPanel1 && event->type() == QEvent::Resize)
    Barra->setGeometry(spSkinPanel1->rect());
  // The event is only observed; passing it on lets the panel handle its resize as usual.
  return QFrame::eventFilter(watched, event);
}

void TFrameBarraSup::showEvent(QShowEvent* event) {
  // Runs before the frame appears. Once filled, the title is not replaced here, so a later change
  // of the form's caption does not reach it.
  if (titol->text().isEmpty() && OwnerForm != nullptr) titol->setText(OwnerForm->windowTitle());
  QFrame::showEvent(event);
}

// With no handler set, cancel stays false and the form closes. The handler is asked even when
// OwnerForm is null, but then nothing closes. close() still sends the form its own close event,
// which can refuse.
void TFrameBarraSup::btnCloseClick() {
  bool cancel = false;
  if (OnCloseQuery) OnCloseQuery(this, cancel);
  if (!cancel && OwnerForm != nullptr) OwnerForm->close();
}

void TFrameBarraSup::btnMinClick() {
  // The first QMainWindow in Qt's list is taken, and the list has no guaranteed order. Without a
  // main window, the window holding the frame is minimised instead.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(top) != nullptr) {
      top->showMinimized();
      return;
    }
  }
  window()->showMinimized();
}

}  // namespace foundation
