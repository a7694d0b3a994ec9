// The window pictures' comparison on a small laid-out window: another font passes, a missing,
// moved or otherwise drawn control fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/temp_dir.h"
#include "support/ui/window_picture.h"
#include "test_application.h"

namespace testsupport {
namespace {

// The ellipse leaves a white margin of 4 pixels on each side. The test of a picture that draws
// nothing uses a blank pixmap of this same 64 x 48, so that only what is drawn differs.
QPixmap Logo() {
  QPixmap logo(64, 48);
  logo.fill(Qt::white);
  QPainter painter(&logo);
  painter.setBrush(QColor(0x15, 0x42, 0x8b));
  painter.drawEllipse(4, 4, 56, 40);
  return logo;
}

// A window laid out as the program's are: a picture, a titled group of fields, a check box and
// the buttons at the bottom right.
std::unique_ptr<QWidget> OrderWindow(const QFont& font) {
  auto window = std::make_unique<QWidget>();
  window->setObjectName("Order");
  window->setFont(font);
  // The selector names the window, so the white background isn't handed down to the controls
  // inside it.
  window->setStyleSheet("QWidget#Order { background: #ffffff; }");
  auto* layout = new QVBoxLayout(window.get());
  auto* logo = new QLabel;
  logo->setObjectName("ImgLogo");
  logo->setPixmap(Logo());
  // The fixed size keeps the layout from stretching the label, so the picture has the same size
  // under every font.
  logo->setFixedSize(Logo().size());
  layout->addWidget(logo);
  auto* box = new QGroupBox("Datos del cliente");
  box->setObjectName("GData");
  auto* fields = new QGridLayout(box);
  const char* names[] = {"Nombre", "Dirección de correo", "Teléfono"};
  for (int row = 0; row < 3; ++row) {
    auto* label = new QLabel(QString::fromUtf8(names[row]));
    // The fields become L0 to L2 and E0 to E2. Pictures pair their controls by name, so each name
    // must be unique in the window.
    label->setObjectName(QString("L%1").arg(row));
    fields->addWidget(label, row, 0);
    auto* edit = new QLineEdit;
    edit->setObjectName(QString("E%1").arg(row));
    fields->addWidget(edit, row, 1);
  }
  layout->addWidget(box);
  auto* remember = new QCheckBox(QString::fromUtf8("Recordar mis datos en este ordenador"));
  remember->setObjectName("CBRecordar");
  layout->addWidget(remember);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (const char* name : {"BAceptar", "BCancelar"}) {
    // The second letter chooses the caption: "BAceptar" has an 'A' there, "BCancelar" a 'C'.
    auto* button = new QPushButton(name[1] == 'A' ? "Aceptar" : "Cancelar");
    button->setObjectName(name);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  // The size hint depends on the font, so a window in another font also comes out in another size.
  window->resize(window->sizeHint());
  window->show();
  QCoreApplication::processEvents();
  return window;
}

QFont Dejavu() { return QFont("DejaVu Sans", 9); }

// Pictures an unchanged window in the default font as the reference, then a second one in the
// given font after the change. With the default font, whatever is told comes from the change
// alone.
std::vector<PictureDifference> Compared(const std::function<void(QWidget&)>& change,
                                        const QFont& font = Dejavu()) {
  const std::unique_ptr<QWidget> original = OrderWindow(Dejavu());
  const QImage reference = WindowPicture(*original);
  const std::unique_ptr<QWidget> changed = OrderWindow(font);
  change(*changed);
  // Hiding or adding a control only posts the new layout, and a widget added to a shown window's
  // layout is itself shown from the event loop. Without this step the picture could show the old
  // state.
  QCoreApplication::processEvents();
  return PictureDifferences(WindowPicture(*changed), reference);
}

std::string Told(const std::vector<PictureDifference>& differences) {
  std::string told;
  for (const PictureDifference& d : differences)
    told += d.Control.toStdString() + ": " + d.What + "\n";
  return told;
}

TEST(WindowPicture, AnotherFontPasses) {
  TestApplication();
  for (const QFont& font : {QFont("Liberation Sans", 9), QFont("Nimbus Sans", 10),
                            QFont("DejaVu Sans", 10), QFont("DejaVu Serif", 9)}) {
    const auto differences = Compared([](QWidget&) {}, font);
    EXPECT_TRUE(differences.empty())
        << font.family().toStdString() << " " << font.pointSize() << ":\n"
        << Told(differences);
  }
}

// Control must match the told name exactly, What only its beginning, because texts such as "moved
// from ..." go on with measured numbers.
struct TCase {
  const char* Name;
  std::function<void(QWidget&)> Change;
  const char* Control;
  const char* What;
};

TEST(WindowPicture, AMissingMovedOrOtherwiseDrawnControlFails) {
  TestApplication();
  const TCase cases[] = {
      {"a hidden button", [](QWidget& w) { w.findChild<QWidget*>("BCancelar")->hide(); },
       "BCancelar", "missing"},
      {"a check box moved above the group",
       [](QWidget& w) {
         // The cast relies on OrderWindow giving the window a QVBoxLayout. Its items are the logo,
         // the group, the check box and the buttons, so index 1 puts the check box between logo
         // and group.
         auto* layout = static_cast<QVBoxLayout*>(w.layout());
         QWidget* remember = w.findChild<QWidget*>("CBRecordar");
         layout->removeWidget(remember);
         layout->insertWidget(1, remember);
       },
       "CBRecordar", "moved"},
      {"a picture that draws nothing",
       [](QWidget& w) {
         QPixmap blank(64, 48);
         blank.fill(Qt::white);
         w.findChild<QLabel*>("ImgLogo")->setPixmap(blank);
       },
       "ImgLogo", "drawn otherwise"},
      {"a control more", [](QWidget& w) { w.layout()->addWidget(new QPushButton("Ayuda")); },
       "Order/QPushButton#0", "not in the reference"},
  };
  for (const TCase& c : cases) {
    const auto differences = Compared(c.Change);
    // One matching difference is enough: a change can shift the neighbours too, and those may be
    // told as well.
    const bool told = std::any_of(differences.begin(), differences.end(), [&](const auto& d) {
      return d.Control == c.Control && d.What.starts_with(c.What);
    });
    EXPECT_TRUE(told) << c.Name << ":\n" << Told(differences);
  }
}

TEST(WindowPicture, ASavedPictureKeepsItsControls) {
  TestApplication();
  TempDir dir;
  const std::unique_ptr<QWidget> window = OrderWindow(Dejavu());
  // A name outside ASCII shows whether the text stored in the PNG file keeps its encoding.
  window->findChild<QWidget*>("GData")->setObjectName(QString::fromUtf8("Edición"));
  const QString file = QString::fromStdString((dir / "order.png").string());
  ASSERT_TRUE(WindowPicture(*window).save(file));
  const auto differences = PictureDifferences(WindowPicture(*window), QImage(file));
  EXPECT_TRUE(differences.empty()) << Told(differences);
  // The tab ends the name's field in the stored line, so the name must have come back complete up
  // to its last letter.
  EXPECT_TRUE(QImage(file).text("controls").contains(QString::fromUtf8("Edición\t")));
}

}  // namespace
}  // namespace testsupport
