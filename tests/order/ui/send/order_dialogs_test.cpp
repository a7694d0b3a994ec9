/*
 * Shows the small dialogs around sending an order one by one and checks their result codes, texts
 * and layout. Each test fetches its window through a GetFrm function, queues an answer with the
 * scripted runner and then calls the window's own show method, which runs into that answer. Since
 * the same window is shown several times within a test, several checks are about a later showing
 * not depending on what an earlier one left behind.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "../../../foundation/installation_fixture.h"
#include "../../../foundation/ui/ui_test_app.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "order/ui/send/frm_amigo.h"
#include "order/ui/send/frm_burn_ftp.h"
#include "order/ui/send/frm_carrito.h"
#include "order/ui/send/frm_confirma_compra.h"
#include "order/ui/send/frm_error_virtual.h"
#include "order/ui/send/frm_reg_confitions.h"
#include "packages/package.h"
#include "support/files.h"

namespace order {
namespace {

class OrderDialogsTest : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget, and the windows are fetched only in
  // the test bodies, which run after this.
  OrderDialogsTest() { foundation::App(); }

  // Static, so that the answers can call it without capturing the fixture.
  template <class T>
  static T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    // An ASSERT cannot stand here, because it returns without a value and this function has to
    // return a pointer.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // Answers the next dialog by clicking one of its buttons.
  void Click(const char* button) {
    dialogs_.AnswerDialog([button](QDialog& dialog) {
      Child<QPushButton>(dialog, button)->click();
      return dialog.result();
    });
  }

  foundation::TScriptedDialogRunner dialogs_;
};

// The basket question sits in the middle of the screen at every showing, the second order's as
// the first's, whatever became of the window in between.
TEST_F(OrderDialogsTest, TheBasketIsCentredOnTheScreenEachTime) {
  Tfrmcarrito& basket = GetFrmCarrito();
  // The available area leaves out task bars and the like, so its centre can differ from that of
  // the whole screen.
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  for (int order = 1; order <= 2; ++order) {
    QPoint shownAt;
    dialogs_.AnswerDialog([&](QDialog& dialog) {
      shownAt = dialog.frameGeometry().center();
      Child<QPushButton>(dialog, "BAceptar")->click();
      return dialog.result();
    });
    EXPECT_EQ(basket.ShowBasket(), Tfrmcarrito::kPay) << order;
    // Centres are rounded to whole pixels, so each axis may be off by one: 1 + 1 = 2 still passes.
    EXPECT_LE((shownAt - centre).manhattanLength(), 2) << order;
    // Moves the window into the corner, so that the second round passes only if showing it centres
    // it anew.
    basket.move(0, 0);
  }
}

TEST_F(OrderDialogsTest, ConfirmationPlacesItsWarningsAndGrows) {
  TFrmConfirmaCompra& window = GetFrmConfirmaCompra();
  // Without warnings and without the preview advice the answer is 1, the same as for accepting,
  // and no dialog appears at all.
  EXPECT_EQ(window.ShowConfirmation("", "", false, {}), 1) << "nothing to show";
  EXPECT_TRUE(dialogs_.ShownDialogs.empty());

  // top is the expected y of the warnings: 156 where the preview advice stands above them, 24
  // where it is left out and they move up.
  const struct {
    const char* name;
    const char* warning1;
    const char* warning2;
    bool preview;
    int top;
  } cases[] = {
      {"advice", "Hay fotos de poca calidad", "", true, 156},
      {"warnings only", "Hay fotos de poca calidad", "Hay textos fuera de margen", false, 24},
  };
  for (const auto& c : cases) {
    Click("BAceptar");
    EXPECT_EQ(window.ShowConfirmation(c.warning1, c.warning2, c.preview, {}), 1) << c.name;
    QLabel* warnings = Child<QLabel>(window, "LWarnings");
    EXPECT_EQ(warnings->y(), c.top) << c.name;
    EXPECT_EQ(warnings->width(), 345) << c.name;
    EXPECT_GT(warnings->height(), 0) << c.name;
    // QRect::bottom() is the last row inside the label, hence the + 1. A label at y 24 with height
    // 40 has its bottom at 63, and the window must then be 63 + 1 + 125 = 189 high.
    EXPECT_EQ(window.height(), warnings->geometry().bottom() + 1 + 125) << c.name;
    // The dialog is closed by now, so isVisible() would be false in both cases; isVisibleTo()
    // tells whether the button would show along with its window.
    EXPECT_EQ(Child<QPushButton>(window, "BPreview")->isVisibleTo(&window), c.preview) << c.name;
  }
  // Only warning 2: two empty lines before it.
  Click("BCancelar");
  // Cancelling gives 2 where accepting gives 1.
  EXPECT_EQ(window.ShowConfirmation("", "Hay textos fuera de margen", false, {}), 2);
  EXPECT_EQ(Child<QLabel>(window, "LWarnings")->text(),
            QStringLiteral("\r\n\r\nHay textos fuera de margen"));
}

TEST_F(OrderDialogsTest, PreviewButtonCallsTheEditorsPreview) {
  TFrmConfirmaCompra& window = GetFrmConfirmaCompra();
  int previews = 0;
  dialogs_.AnswerDialog([](QDialog& dialog) {
    // The preview must leave the dialog open: the second click, in the same showing, is the one
    // that ends it with 1.
    Child<QPushButton>(dialog, "BPreview")->click();
    Child<QPushButton>(dialog, "BAceptar")->click();
    return dialog.result();
  });
  EXPECT_EQ(window.ShowConfirmation("", "", true, [&] { ++previews; }), 1);
  EXPECT_EQ(previews, 1);
}

TEST_F(OrderDialogsTest, ChooserGivesTheChannelOrCancels) {
  TFrm_Burn_Ftp& chooser = GetFrmBurnFtp();
  int choice = -1;
  Click("BGrabar");
  // The return value tells whether a channel was chosen, and choice tells which: 0 for recording,
  // 1 for sending over the internet.
  EXPECT_EQ(chooser.ChooseSendMode(true, true, true, choice), 1);
  EXPECT_EQ(choice, 0);
  Click("BEnviarInternet");
  EXPECT_EQ(chooser.ChooseSendMode(true, true, true, choice), 1);
  EXPECT_EQ(choice, 1);
  // Neither channel allowed: both buttons off, only closing is left.
  dialogs_.AnswerDialog([](QDialog& dialog) {
    EXPECT_FALSE(Child<QPushButton>(dialog, "BGrabar")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "BEnviarInternet")->isEnabled());
    dialog.reject();
    return dialog.result();
  });
  // Set back to -1 so that the check below can tell that closing the chooser leaves choice
  // untouched.
  choice = -1;
  EXPECT_EQ(chooser.ChooseSendMode(true, false, false, choice), 2);
  EXPECT_EQ(choice, -1);
}

TEST_F(OrderDialogsTest, InvitationNoticeNamesTheDistributor) {
  TFrmAmigo& notice = GetFrmAmigo();
  EXPECT_TRUE(notice.Text().startsWith(
      QStringLiteral("Te informamos de que podrás invitar a un amigo a ver tu proyecto y, si lo "
                     "desea, encargar copias del mismo.")));
  // The notice ends with the application name as the package reports it, so the expected text is
  // built from the same call and not written out.
  EXPECT_TRUE(
      notice.Text().endsWith(QStringLiteral(" o bien a través de la página web de tu "
                                            "distribuidor ") +
                             QString::fromStdString(packages::TPackage::GetApplicationName())));
  Click("BAceptar");
  notice.ShowNotice();
  EXPECT_EQ(dialogs_.ShownDialogs, std::vector<QString>{QStringLiteral("FrmAmigo")});
}

TEST_F(OrderDialogsTest, ConditionsComeFromTheInstallationsFile) {
  foundation::TestInstallation installation;
  Tfrmregconfitions& window = GetFrmRegConfitions();
  const std::filesystem::path file = Tfrmregconfitions::ConditionsFile();
  // The first showing has to find no file, or builtIn below would not be the built-in text.
  ASSERT_FALSE(std::filesystem::exists(file));
  Click("BAceptar");
  window.ShowConditions();
  const QString builtIn = window.Conditions();
  EXPECT_FALSE(builtIn.isEmpty());
  std::filesystem::create_directories(file.parent_path());
  // Byte 0xED alone is "í" in Latin-1 and would not be valid UTF-8 here. The escape ends after ED
  // because "o" is not a hexadecimal digit.
  testsupport::WriteFileBytes(file, "Condiciones de la tienda: env\xEDo en 48 horas");  // 8-bit
  Click("BAceptar");
  // The same window is shown again, so the file must be read at each showing and win over the text
  // used before.
  window.ShowConditions();
  EXPECT_EQ(window.Conditions(), QStringLiteral("Condiciones de la tienda: envío en 48 horas"));
}

TEST_F(OrderDialogsTest, InvalidShopCodeNoticeLinksWithTheLanguage) {
  TFrmErrorVirtual& notice = GetFrmErrorVirtual();
  Click("BAceptar");
  // The address already has a query, so the language has to be joined with "&" and not with a
  // second "?".
  notice.ShowNotice("http://127.0.0.1/distribuidores?x=1");
  EXPECT_TRUE(notice.Address().starts_with("http://127.0.0.1/distribuidores?x=1&idm="));
  // The two extra characters are the language code; which language it is stays open, as that
  // depends on the settings.
  EXPECT_EQ(notice.Address().size(),
            std::string("http://127.0.0.1/distribuidores?x=1&idm=").size() + 2);
}

}  // namespace
}  // namespace order
