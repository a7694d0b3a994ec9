/*
 * Shows a fixed-size confirmation window whose controls are placed by coordinates instead of a
 * layout. The constructor creates them once; each ShowConfirmation call hides or shows the preview
 * advice, measures the warnings, stacks the rest below them and stores the preview callback before
 * it runs the window modally. TConfirmationLayout supplies the warning text, measures for the
 * placing and the decision whether the window is needed.
 */
#include "order/ui/send/frm_confirma_compra.h"

#include <QLabel>
#include <QPushButton>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "order/send/confirmation_layout.h"
#include "platform/unhandled.h"

namespace order {

using foundation::NamedControl;
using L = TConfirmationLayout;

// FPage is declared first in the class and therefore built first, which the other controls need
// because they take it as parent.
TFrmConfirmaCompra::TFrmConfirmaCompra()
    : FPage(NamedControl(new QWidget(this), "TabSheet1")),
      FAdvice(NamedControl(new QLabel(FPage), "LAdvice", {24, 24, 345, 80})),
      FPreviewButton(NamedControl(new QPushButton(FPage), "BPreview", {24, 112, 140, 30})),
      FWarnings(NamedControl(new QLabel(FPage), "LWarnings")),
      FContinue(NamedControl(new QLabel(FPage), "LContinue")),
      FAccept(NamedControl(new QPushButton(FPage), "BAceptar")),
      FCancel(NamedControl(new QPushButton(FPage), "BCancelar")),
      FTexts(new foundation::TLinkedTranslator(*this, "TFrmConfirmaCompra")) {
  setObjectName(QStringLiteral("FrmConfirmaCompra"));
  setWindowTitle(QStringLiteral("Información"));
  FAdvice->setWordWrap(true);
  FAdvice->setText(QStringLiteral(
      "Te aconsejamos que revises con atención tu proyecto antes de encargar su producción. "
      "Para ello pulsa sobre “Previsualizar”, navega por las páginas y observa que todos los "
      "elementos aparecen íntegramente y dentro de los márgenes de impresión señalizados"));
  FPreviewButton->setText(QStringLiteral("Previsualizar"));
  FWarnings->setWordWrap(true);
  FContinue->setText(QStringLiteral("Pulse aceptar para continuar con tu encargo"));
  FAccept->setText(QStringLiteral("Aceptar"));
  FCancel->setText(QStringLiteral("Cancelar"));
  // FPreview is read at the click, so this one connection serves whichever callback the latest
  // ShowConfirmation stored; an empty one makes the click do nothing.
  connect(FPreviewButton, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFrmConfirmaCompra.Preview", [&] {
      if (FPreview) FPreview();
    });
  });
  connect(FAccept, &QPushButton::clicked, this, [this] { done(kAccept); });
  connect(FCancel, &QPushButton::clicked, this, [this] { done(kCancel); });
  foundation::TSkinDataLoader::ApplySkin(*this);
}

int TFrmConfirmaCompra::ShowConfirmation(const std::string& warning1, const std::string& warning2,
                                         bool showPreview, std::function<void()> preview) {
  FAdvice->setVisible(showPreview);
  FPreviewButton->setVisible(showPreview);
  const int top = L::LabelTop(showPreview);
  FWarnings->setText(QString::fromStdString(L::WarningsText(warning1, warning2)));
  // The word wrap set in the constructor lets this height grow with the warnings, and the rows
  // below are offset from it. With top 24 and height 60, bottom is 84, the continue line starts at
  // 100 and the buttons at 140.
  const int height = FWarnings->heightForWidth(L::kLabelWidth);
  FWarnings->setGeometry(24, top, L::kLabelWidth, height);
  const int bottom = top + height;
  FContinue->setGeometry(24, bottom + 16, L::kLabelWidth, 20);
  FAccept->setGeometry(L::kLabelWidth - 196, bottom + 56, 100, 30);
  FCancel->setGeometry(L::kLabelWidth - 88, bottom + 56, 100, 30);
  const int windowHeight = L::WindowHeight(top, height);
  setFixedSize(L::kLabelWidth + 48, windowHeight);
  FPage->setGeometry(0, 0, width(), windowHeight);
  FPreview = std::move(preview);
  if (!L::NeedsWindow(warning1, warning2, showPreview)) return kAccept;
  const int result = foundation::DialogRunner().ExecModal(*this);
  // Escape ends a QDialog with 0, which is neither constant, so anything but kAccept becomes
  // kCancel.
  return result == kAccept ? kAccept : kCancel;
}

void TFrmConfirmaCompra::showEvent(QShowEvent* event) {
  platform::RunGuarded("TFrmConfirmaCompra.FormShow", [&] { FTexts->FollowUserLanguage(); });
  QDialog::showEvent(event);
}

TFrmConfirmaCompra& GetFrmConfirmaCompra() {
  static TFrmConfirmaCompra* window = new TFrmConfirmaCompra;
  return *window;
}

}  // namespace order
