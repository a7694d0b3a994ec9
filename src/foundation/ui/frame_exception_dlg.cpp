/*
 * Builds the content of the error notice: a tab page that fills the frame, with the notice,
 * comment box and button at fixed places on it. The comment box lies over blank lines in the
 * notice, so text, font size and geometry must change together. The frame connects nothing to
 * BClose and does not read REComment; that is left to the code that embeds it.
 */
#include "foundation/ui/frame_exception_dlg.h"

#include <QLabel>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"

namespace foundation {
namespace {

// Five empty lines leave room for the comment box.
const char* const kNotice =
    "Se ha producido un error grave.\n"
    "\n"
    "A continuación se le mostrará un informe del error \n"
    "y se le dará la opción de enviar este informe para \n"
    "ayudarnos a solucionar el problema.\n"
    "\n"
    "Si lo desea, puede adjuntarnos un comentario en \n"
    "el siguiente espacio:\n"
    "\n\n\n\n\n"
    "La aplicación debe cerrarse.\n";

}  // namespace

TFrameExceptionDlg::TFrameExceptionDlg(QWidget* owner) : QFrame(owner) {
  setObjectName(QStringLiteral("FrameExceptionDlg1"));
  AdvOfficePager1 = NamedControl(new QTabWidget(this), "AdvOfficePager1");
  AdvOfficePage1 = NamedControl(new QWidget, "AdvOfficePage1");
  AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Atención"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(AdvOfficePager1);

  LPagar = NamedControl(new QLabel(QString::fromUtf8(kNotice), AdvOfficePage1), "LPagar",
                        {14, 14, 278, 210});
  LPagar->setWordWrap(true);
  // The notice's lines are laid out for the small dialog font (8 points at 96 pixels per inch).
  QFont small = LPagar->font();
  // 8 points at 96 pixels per inch are 8 * 96 / 72 = 10.67, rounded to 11. A size in pixels does
  // not change with the screen's resolution.
  small.setPixelSize(11);
  LPagar->setFont(small);
  LPagar->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Created after the label, so it lies on top of it. Eight lines stand above the five empty ones;
  // the box covers 122 to 171 pixels below the label's top, which fits the gap for lines about
  // 13.2 to 15.2 pixels high.
  REComment = NamedControl(new QTextEdit(AdvOfficePage1), "REComment", {16, 136, 329, 49});
  BClose = NamedControl(new TJvXPButton(AdvOfficePage1), "BClose", {123, 226, 129, 32});
  BClose->setText(QStringLiteral("Aceptar"));
  siLangLinked1 = new TLinkedTranslator(*this, "TFrameExceptionDlg");
}

}  // namespace foundation
