// The background dialog on screen: its zone buttons in a column, the shape button, the answer.
#include "editor/ui/form_bk_cfg.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "album/album_test_support.h"
#include "editor/properties/bk_cfg_layout.h"
#include "editor/ui/but.h"
#include "editor/ui/img_btn_nou_checked.h"
#include "engine/raster/png_helpers.h"
#include "foundation/ui/ui_test_app.h"

namespace editor {
namespace {

using foundation::Child;

// Each test gets its own document and its own dialog, as gtest builds the fixture anew for every
// test, so an answer given in one cannot leak into the next.
class FormBkCfgTest : public albumtest::AlbumTest {
 protected:
  // The default size is set before the page is added, so that the page is made with it. The
  // document keeps the page; the reference must not be used once the document is replaced.
  album::TPage& Page(const std::string& kind, float width, float height) {
    NewDocument();
    Document().SetDefaultPageWidth(width);
    Document().SetDefaultPageHeight(height);
    albumtest::AddPages(Document(), {kind});
    return *Document().GetPage(0);
  }
  // The file name is fixed, so a second call in one test overwrites the same picture.
  std::string Photo() {
    platform::TBitmap32 picture(40, 30);
    picture.Clear(0xFF20A040);
    const std::filesystem::path file = dir_ / "photo.png";
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return file.string();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const TBut* button : dialog.Buttons())
      captions.push_back(button->Caption().text().toStdString());
    return captions;
  }

  // Declared before the dialog because members are built in order of declaration, and a QWidget
  // may not be created before the QApplication.
  QApplication& app_ = foundation::App();
  TFormBkCfg dialog;
};

TEST_F(FormBkCfgTest, ALandscapeSpreadShowsItsHalvesAndTheWholeInAColumn) {
  dialog.AskForColour(Page("EE", 600, 300), platform::TBitmap32(200, 200));
  EXPECT_EQ(Child<QLabel>(dialog, "LCaption")->text().toStdString(), TFormBkCfg::kColourQuestion);
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{"Aplicar en la página Izquierda",
                                      "Aplicar en la página Derecha", "Aplicar a toda la página"}));
  QFrame* panel = Child<QFrame>(dialog, "cntBtn");
  // Three buttons of 89 make 267, and the panel keeps 5 more below them: 272. The tops checked
  // next are 0, 89 and 178.
  EXPECT_EQ(panel->size(), QSize(165, 272));
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(dialog.Buttons()[i]->geometry(), QRect(0, 89 * static_cast<int>(i), 164, 89)) << i;
  EXPECT_EQ(dialog.size(), QSize(185, 272 + 107));
}

TEST_F(FormBkCfgTest, EachCaptionShowsWholeInItsStrip) {
  dialog.AskForPicture(Page("EE", 600, 300), Photo(), false, true);
  dialog.show();
  for (const TBut* button : dialog.Buttons()) {
    const QLabel& caption = button->Caption();
    // A text wider than its label would be cut off at the edge, so the text's width in the label's
    // own font is measured against it.
    EXPECT_LE(caption.fontMetrics().horizontalAdvance(caption.text()), caption.width())
        << caption.text().toStdString();
    EXPECT_EQ(caption.height(), TBkCfgLayout::kCaptionHeight);
  }
}

TEST_F(FormBkCfgTest, TheCaptionStripShowsTheDialogBehindItsBlackText) {
  dialog.AskForColour(Page("P", 300, 200), platform::TBitmap32(200, 200));
  dialog.show();
  const TBut& button = *dialog.Buttons()[0];
  const QImage shot = dialog.grab().toImage();
  // The point lies 1 pixel from the button's left edge and 10 above its bottom. It is mapped to
  // the dialog because the picture was taken of the whole dialog.
  const QPoint strip = button.mapTo(&dialog, QPoint(1, button.height() - 10));
  EXPECT_NE(shot.pixelColor(strip), QColor(Qt::black)) << "the caption would be black on black";
}

TEST_F(FormBkCfgTest, AnUprightSpreadShowsEveryButtonInsideThePanel) {
  dialog.AskForPicture(Page("EE", 300, 600), Photo(), false, true);
  QFrame* panel = Child<QFrame>(dialog, "cntBtn");
  // Three zones and the shape button. It is an ASSERT because back() below must not be called on
  // an empty list.
  ASSERT_EQ(dialog.Buttons().size(), 4u);
  for (const TBut* button : dialog.Buttons())
    EXPECT_TRUE(panel->rect().contains(button->geometry())) << button->Zone();
  EXPECT_EQ(dialog.Buttons().back()->Zone(), TBkCfgLayout::kShapeZone);
}

TEST_F(FormBkCfgTest, TheShapeButtonIsOfferedOnlyForAPhotoInAnAlbumWithACover) {
  struct Case {
    const char* name;
    bool isResource, hasCover;
    std::vector<std::string> captions;
  };
  const Case cases[] = {
      {"a photo in an album with a cover", false, true, {"", TBkCfgLayout::kShapeCaption}},
      {"a photo in an album without one", false, false, {""}},
      {"a background resource", true, true, {""}},
  };
  for (const Case& c : cases) {
    // A fresh dialog for each case keeps the buttons of the previous case out of the comparison.
    TFormBkCfg asked;
    asked.AskForPicture(Page("P", 300, 200), Photo(), c.isResource, c.hasCover);
    std::vector<std::string> captions;
    for (const TBut* button : asked.Buttons())
      captions.push_back(button->Caption().text().toStdString());
    EXPECT_EQ(captions, c.captions) << c.name;
    EXPECT_EQ(Child<QLabel>(asked, "LCaption")->text().toStdString(), TFormBkCfg::kPictureQuestion);
  }
}

TEST_F(FormBkCfgTest, AClickedZoneClosesWithOkAndIsTheAnswer) {
  dialog.AskForColour(Page("EE", 600, 300), platform::TBitmap32(200, 200));
  dialog.show();
  // Index 1 is the second button of the column, the right-hand page, and the zone it answers with
  // is the same number.
  dialog.Buttons()[1]->ImageButton().DoClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetChosenZone(), 1);
  EXPECT_FALSE(dialog.Buttons()[0]->Checked());
  EXPECT_FALSE(dialog.Buttons()[2]->Checked());
}

TEST_F(FormBkCfgTest, CancelAnswersMinusOne) {
  dialog.AskForColour(Page("P", 300, 200), platform::TBitmap32(200, 200));
  dialog.show();
  Child<QPushButton>(dialog, "btnclose")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // Zone 0 is a valid answer, so a refusal needs a value outside the zones.
  EXPECT_EQ(dialog.GetChosenZone(), -1);
}

}  // namespace
}  // namespace editor
