/*
 * Shows a document's preview book in a frameless window over the primary screen's free area.
 * ShowPreview keeps the document's address and shows the window, and showEvent then has
 * FramePreview1 build the book. Success starts TAlert, whose timeout brings up the quality notice;
 * failure starts TClose, whose timeout closes the window. The document is not owned and has to
 * stay alive while the window may use it.
 */
#include "editor/ui/flipbook/flip_form_preview.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "album/document/document.h"
#include "editor/ui/flipbook/flip_form_alert_preview.h"
#include "editor/ui/flipbook/flip_frame_preview.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frame_barra_sup.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

// The timer belongs to the owner and is returned stopped. Each start gives one timeout, and
// starting it again while it runs begins the wait anew.
QTimer* OneShot(QObject* owner, const char* name, int interval) {
  auto* timer = new QTimer(owner);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setInterval(interval);
  timer->setSingleShot(true);
  return timer;
}

}  // namespace

TFormPreview::TFormPreview() {
  setObjectName(QStringLiteral("FormPreview"));
  setWindowTitle(QStringLiteral("Vista preliminar"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  FrameBarraSup1 = foundation::NamedControl(new foundation::TFrameBarraSup(this), "FrameBarraSup1");
  FrameBarraSup1->OwnerForm = this;
  AdvOfficePager1 = foundation::NamedControl(new QTabWidget(this), "AdvOfficePager1");
  AdvOfficePage1 = foundation::NamedControl(new QWidget, "AdvOfficePage1");
  AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Previsualización"));
  FramePreview1 = foundation::NamedControl(new TFramePreview(AdvOfficePage1), "FramePreview1");
  btnok = foundation::NamedControl(new foundation::TJvXPButton(AdvOfficePage1), "btnok");
  btnok->setText(QStringLiteral("Aceptar"));
  btnok->setFixedSize(129, 32);
  auto* page = new QVBoxLayout(AdvOfficePage1);
  page->addWidget(FramePreview1, 1);
  page->addWidget(btnok, 0, Qt::AlignHCenter);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(FrameBarraSup1);
  outer->addWidget(AdvOfficePager1, 1);
  connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
  TAlert = OneShot(this, "TAlert", kAlertInterval);
  TClose = OneShot(this, "TClose", kCloseInterval);
  connect(TAlert, &QTimer::timeout, this,
          [this] { platform::RunGuarded("TFormPreview.TAlertTimer", [this] { TAlertTimer(); }); });
  connect(TClose, &QTimer::timeout, this, [this] { close(); });
  siLangLinked1 = new foundation::TLinkedTranslator(*this, "TFormPreview");
}

TFormPreview& TFormPreview::GetInstance() {
  static TFormPreview* window = new TFormPreview;
  return *window;
}

void TFormPreview::ShowPreview(album::TDocument& document) {
  // Set before show(), which runs showEvent and so FormShow before it returns. If the window is
  // already visible, show() sends no such event and the book is not rebuilt.
  FDocument = &document;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(screen->availableGeometry());
  show();
}

// closeEvent does not do this itself, so it takes a call of its own.
void TFormPreview::RestoreDocument() { FramePreview1->RestoreDocument(); }

void TFormPreview::FormShow() {
  if (FDocument == nullptr) return;
  try {
    // A false result and an exception both end at TClose, but only the exception's text is shown
    // from here.
    if (FramePreview1->ShowBook(*FDocument, FDocument->GetCurrentPageIndex(), false)) {
      TAlert->start();
      return;
    }
  } catch (const std::exception& error) {
    FramePreview1->ShowExportError(error.what());
  }
  // FormShow runs inside showEvent, so the closing is left to a timer and happens from the event
  // loop once the window has finished showing.
  TClose->start();
}

void TFormPreview::TAlertTimer() {
  raise();
  activateWindow();
  TFormAlertPreview& alert = TFormAlertPreview::GetInstance();
  // The dialog is shared, so the visibility test keeps it from being run a second time while it is
  // open.
  if (alert.WantsToShow() && !alert.isVisible()) foundation::DialogRunner().ExecModal(alert);
}

void TFormPreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  platform::RunGuarded("TFormPreview.FormShow", [this] {
    siLangLinked1->FollowUserLanguage();
    FormShow();
  });
}

void TFormPreview::closeEvent(QCloseEvent* event) {
  // A timer left running could bring up the notice after the window has closed, or close the
  // window again when it is soon reopened.
  TAlert->stop();
  TClose->stop();
  QWidget::closeEvent(event);
  // Comes after the timers have stopped, but Qt hides the window only when this handler has
  // returned, so OnClosed can still find it visible.
  if (OnClosed) platform::RunGuarded("TFormPreview.OnClosed", [this] { OnClosed(); });
}

}  // namespace editor
