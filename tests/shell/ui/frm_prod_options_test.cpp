// The options frame of the professional distributor: its extra covers from the lab stand-in.
#include "shell/ui/selection/frm_prod_options.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "../../foundation/ui/ui_test_app.h"
#include "selection/albums.h"
#include "shell/selection/extra_covers.h"
#include "shell/ui/widgets/picture_box.h"
#include "shell_fixture.h"

namespace shell {
namespace {

using foundation::Child;

// Builds the options frame alone, without the selection window, over one album with a single
// variant. Each member uses those above it: the server needs the installation, and options_ needs
// the album and, through ProfessionalSetup(), the running server's address.
class FrmProdOptionsTest : public ::testing::Test {
 protected:
  FrmProdOptionsTest() {
    foundation::App();
    // The loader has to be supplied before Load(), and both must precede the frame, which is built
    // from the finished options.
    options_.LoadExtraCovers([this](const std::string& product) {
      return TExtraCovers::Fetch(lab_.BaseUrl() + "/dbinterface.asmx", product);
    });
    options_.Load();
    frame_ = std::make_unique<TFrmProdOptions>(options_);
  }
  TProductOptionsSetup ProfessionalSetup() const {
    TProductOptionsSetup setup;
    setup.DistributorId = "MAZEK";
    setup.BaseUrl = lab_.BaseUrl();
    return setup;
  }
  // Index 0 is "Ninguna", so real covers start at 1. activated() is emitted by hand because
  // setting the index from code does not send it.
  void ChooseCover(int index) {
    QComboBox* list = Child<QComboBox>(*frame_, "CBTapasEx");
    list->setCurrentIndex(index);
    emit list->activated(index);
  }

  ShellInstallation installation_;
  testsupport::LabsimServer lab_{installation_.Lab()};
  // With no extra cover, 100000 and 21 are expected to show as 12,10 €, which is 10,00 plus 21
  // percent.
  std::unique_ptr<TAlbum> album_ = MakeAlbum("ALB3030", {{30, "Lino", "Mate", 100000, 21}});
  TProductOptions options_{*album_, ProfessionalSetup()};
  std::unique_ptr<TFrmProdOptions> frame_;
};

TEST_F(FrmProdOptionsTest, AnExtraCoverAddsItsPriceAndShowsItsPictureAndDescription) {
  EXPECT_FALSE(Child<QWidget>(*frame_, "PTapasEx")->isHidden());
  QComboBox* covers = Child<QComboBox>(*frame_, "CBTapasEx");
  // Two covers from the server plus the leading "Ninguna" entry.
  ASSERT_EQ(covers->count(), 3);
  EXPECT_EQ(covers->itemText(0), QStringLiteral("Ninguna"));
  EXPECT_EQ(covers->itemText(1), QStringLiteral("Lino gris"));
  QTabWidget* pictures = Child<QTabWidget>(*frame_, "PCImages");
  EXPECT_FALSE(pictures->isTabVisible(1)) << "no cover chosen yet";
  EXPECT_EQ(Child<QLineEdit>(*frame_, "EPreu")->text(), QStringLiteral("12,10 €"));

  ChooseCover(1);
  // The cover adds 7,26 € to the variant's price: 12,10 + 7,26 = 19,36.
  EXPECT_EQ(Child<QLineEdit>(*frame_, "EPreu")->text(), QStringLiteral("19,36 €"));
  EXPECT_EQ(pictures->currentWidget()->objectName(), "PTapaEx");
  EXPECT_EQ(Child<QPlainTextEdit>(*frame_, "MDescTapaEx")->toPlainText(),
            QStringLiteral("Tapa forrada de lino gris"));
  EXPECT_EQ(Child<TPictureBox>(*frame_, "IImaTapaEx")->Picture().size(), QSize(96, 64));
  EXPECT_EQ(options_.SelectedExtraCover()->Id, 11);
}

TEST_F(FrmProdOptionsTest, ACoverWithoutAPictureStillCountsInThePrice) {
  // A cover id the stand-in has no picture for.
  options_.FetchCoverPicture = [](const std::string& baseUrl, int32_t) {
    return TExtraCovers::FetchPicture(baseUrl, 99);
  };
  ChooseCover(2);
  // The price must not depend on the picture: 12,10 plus 11,50 for this cover.
  EXPECT_EQ(Child<QLineEdit>(*frame_, "EPreu")->text(), QStringLiteral("23,60 €"));
  EXPECT_TRUE(Child<TPictureBox>(*frame_, "IImaTapaEx")->Picture().isNull());
  EXPECT_TRUE(options_.SelectedExtraCover()->Picture.empty());
  // Returning to "Ninguna" must take the surcharge off again, not leave the last one in place.
  ChooseCover(0);
  EXPECT_EQ(Child<QLineEdit>(*frame_, "EPreu")->text(), QStringLiteral("12,10 €"));
}

}  // namespace
}  // namespace shell
