// The product options tab on screen: the panels of the offered kinds, labels for single values,
// the price, and a switch to fewer pages asked through the program's message box.
#include "editor/ui/resources/product_options_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "album/album_test_support.h"
#include "editor/options/product_options_panel.h"
#include "editor/ui/window/qt_editor_messages.h"
#include "facade/facade_fakes.h"
#include "foundation/ui/ui_test_app.h"

namespace editor {
namespace {

using foundation::Child;

// Builds an offered variant with its price in ten-thousandths of a euro, as the labels show:
// 150000 reads "15,00 €". Finish, caption and availability are the same for all of them.
TProductVariant Variant(int pages, const char* cover, int64_t price) {
  TProductVariant variant;
  variant.Pages = pages;
  variant.Cover = cover;
  variant.Finish = "Mate";
  variant.Price = price;
  variant.Available = true;
  variant.Description = cover;
  variant.OthersCaption = "Estuche";
  // One kind is off here, and the first test finds Pcolor hidden while the other three panels
  // show.
  variant.VisibleKinds = {false, true, true, true};
  return variant;
}

class ProductOptionsViewTest : public albumtest::AlbumTest {
 protected:
  ProductOptionsViewTest() {
    // Pages and covers differ between the variants and the finish does not, which is why the tests
    // find a list for the pages and a plain label for "Mate".
    product_.Variants = {Variant(4, "Dura", 100000), Variant(6, "Dura", 150000),
                         Variant(4, "Blanda", 5000)};
    // Starts from 6 pages in "Dura" at 150000. Asking for 4 pages keeps that cover and leads to
    // 100000, not to the cheaper "Blanda" at 5000.
    product_.Chosen = product_.Variants[1];
    albumtest::AddPages(Document(), {"DC", "NE", "EE", "EE", "EN"});
    view_.Bind(&Document(), false);
  }

  // Members are built in this order and destroyed in reverse: the application comes before the
  // widgets, and the model before the view that refers to it.
  QApplication& app_ = foundation::App();
  TProductSelection product_;
  TQtEditorMessages messages_;
  editortest::TRecordingProgress progress_;
  TProductOptionsPanel model_{product_, messages_, progress_};
  TProductOptionsView view_{model_};
  foundation::TScriptedDialogRunner dialogs_;
};

TEST_F(ProductOptionsViewTest, TheOfferedKindsShowTheirPanelsAndSingleValuesAsLabels) {
  view_.resize(900, 200);
  view_.show();
  // Panels step down by 33 pixels, from 8 to 41; at this width the finish starts a second column
  // at x 217.
  EXPECT_EQ(Child<QWidget>(view_, "ppag")->pos(), QPoint(8, 8));
  EXPECT_EQ(Child<QWidget>(view_, "Ptapas")->pos(), QPoint(8, 41));
  EXPECT_EQ(Child<QWidget>(view_, "pacabint")->pos(), QPoint(217, 8));
  EXPECT_FALSE(Child<QWidget>(view_, "Pcolor")->isVisible());
  EXPECT_TRUE(Child<QComboBox>(view_, "CBpag")->isVisible());
  EXPECT_FALSE(Child<QComboBox>(view_, "CBAcabInt")->isVisible());
  EXPECT_TRUE(Child<QLabel>(view_, "lblacabint")->isVisible());
  EXPECT_EQ(Child<QLabel>(view_, "lblacabint")->text(), "Mate");
  EXPECT_EQ(Child<QLabel>(view_, "Label8")->text(), "Estuche");
  EXPECT_EQ(Child<QLabel>(view_, "EPreu")->text(), "15,00 €");
}

// The editor's side pane is narrower than two columns of panels: they stack in one, and spread
// out again when the pane grows.
TEST_F(ProductOptionsViewTest, ThePanelsFollowTheWidthOfTheirPage) {
  view_.resize(900, 300);
  view_.show();
  const QWidget& page = *Child<QWidget>(view_, "TabCaracteristicas");
  // At 300 pixels the finish goes third in the single column, at 41 + 33 = 74.
  const struct {
    int width;
    QPoint finish;
  } cases[] = {{300, {8, 74}}, {900, {217, 8}}};
  for (const auto& c : cases) {
    view_.resize(c.width, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(Child<QWidget>(view_, "pacabint")->pos(), c.finish) << "at " << c.width;
    for (const char* panel : {"ppag", "Ptapas", "pacabint"})
      EXPECT_TRUE(page.rect().contains(Child<QWidget>(view_, panel)->geometry()))
          << panel << " at " << c.width;
  }
}

TEST_F(ProductOptionsViewTest, FewerPagesAreAskedAndANoKeepsTheAlbum) {
  const int pages = Document().GetEditablePageCount();
  // The answer is queued first because the question comes up inside setCurrentIndex.
  dialogs_.AnswerMessage(QMessageBox::No);
  QComboBox* list = Child<QComboBox>(view_, "CBpag");
  list->setCurrentIndex(list->findText("4"));
  EXPECT_EQ(foundation::MessageTexts(dialogs_),
            QStringList{QString::fromUtf8(TProductOptionsPanel::kFewerPagesQuestion)});
  // After a No the list has to go back by itself from "4" to the variant still in force.
  EXPECT_EQ(list->currentText(), "6");
  EXPECT_EQ(Document().GetEditablePageCount(), pages);
  EXPECT_EQ(Child<QLabel>(view_, "EPreu")->text(), "15,00 €");
}

TEST_F(ProductOptionsViewTest, AYesSwitchesVariantAndPrice) {
  dialogs_.AnswerMessage(QMessageBox::Yes);
  QComboBox* list = Child<QComboBox>(view_, "CBpag");
  list->setCurrentIndex(list->findText("4"));
  EXPECT_EQ(Document().GetEditablePageCount(), 4);
  EXPECT_EQ(model_.Chosen().Price, 100000);
  EXPECT_EQ(Child<QLabel>(view_, "EPreu")->text(), "10,00 €");
}

}  // namespace
}  // namespace editor
