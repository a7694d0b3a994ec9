/*
 * Asks a two-way question in a frameless window that stays on top, and turns the checked radio
 * button into kPay or kContinue. The constructor builds the controls once; ShowBasket resets the
 * radios, centres the window, runs it modally and then reads FPay. GetFrmCarrito shares one
 * instance, so control state carries over between showings.
 */
#include "order/ui/send/frm_carrito.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"

namespace order {

Tfrmcarrito::Tfrmcarrito()
    : FPay(foundation::NamedControl(
          new QRadioButton(QStringLiteral(
              "Ir a mi cesta de la compra y proceder al pago de mis pedidos pendientes")),
          "RBPagar")),
      FContinue(foundation::NamedControl(
          new QRadioButton(QStringLiteral("Continuar encargando más productos")), "RBSeguir")) {
  setObjectName(QStringLiteral("frmcarrito"));
  setWindowTitle(QStringLiteral("Información"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(
      QStringLiteral("Tu orden de pedido ha sido transferida y añadida a tu cesta de la compra.\n"
                     "En breve recibirás un E-mail que así te lo confirma."));
  text->setWordWrap(true);
  layout->addWidget(text);
  layout->addWidget(new QLabel(QStringLiteral("¿Qué deseas hacer a continuación?")));
  layout->addWidget(FPay);
  layout->addWidget(FContinue);
  auto* ok = foundation::NamedControl(new QPushButton(QStringLiteral("Aceptar")), "BAceptar");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

int Tfrmcarrito::ShowBasket() {
  // Also unchecks FContinue, since sibling radio buttons exclude each other; without this the
  // answer from the previous showing would remain.
  FPay->setChecked(true);
  // Centred on the screen at every showing, the first as any later one.
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  foundation::DialogRunner().ExecModal(*this);
  return FPay->isChecked() ? kPay : kContinue;
}

Tfrmcarrito& GetFrmCarrito() {
  // Held through a pointer that is never deleted, so no widget destructor runs during static
  // teardown, after the QApplication.
  static Tfrmcarrito* window = new Tfrmcarrito;
  return *window;
}

}  // namespace order
