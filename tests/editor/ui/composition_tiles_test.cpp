// The automatic composition's tiles, gallery items, cover pickers, page-count drop-down and tips,
// driven offscreen through their named parts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>
#include <QWheelEvent>

#include "composition/composition_album.h"
#include "control_events.h"
#include "editor/ui/composition/but_ima.h"
#include "editor/ui/composition/but_ima_mini.h"
#include "editor/ui/composition/but_ima_mini_old.h"
#include "editor/ui/composition/but_ima_old.h"
#include "editor/ui/composition/form_alert_auto_fill.h"
#include "editor/ui/composition/form_alert_auto_fill2.h"
#include "editor/ui/composition/frm_auto_fons.h"
#include "editor/ui/composition/frm_auto_tapa.h"
#include "editor/ui/composition/sp_skin_combo_box_ex_tarvo.h"
#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "foundation/ui/ui_test_app.h"
#include "installation_fixture.h"
#include "support/files.h"

namespace editor {
namespace {

using controltest::Filled;
using controltest::Press;
using foundation::Child;

// Checks the small widgets of the automatic composition one at a time: a press is sent to a point
// of the widget, and the outcome is read from its state, from callbacks the test counts and from
// the colour of a painted pixel. The first fixture gives the tiles a box of fixed width and
// artwork of one flat colour each, so that positions are exact and one pixel tells which state was
// drawn. The second works on shared tip windows and a shared setting, which outlive a test and
// have to be put back. Replies to dialogs are queued before the click or call that opens them.
class CompositionTilesTest : public test::CompositionAlbum {
 protected:
  CompositionTilesTest() {
    // The frame is added on both sides to leave 700 pixels inside it, and the vertical bar is off
    // so that it takes none of them. The grid positions expected below are worked out from 700.
    box_.resize(700 + 2 * box_.frameWidth(), 400);
    box_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The artwork is set on the class and not on one tile. In the tests below green means
    // selected, gray not selected, and red is the icon that rotates to the left.
    TButIma::SetArtwork(Filled(Qt::green), Filled(Qt::gray), Filled(Qt::red), Filled(Qt::blue),
                        Filled(Qt::yellow));
    // Yellow is the star of a featured photo and black the star of one that is not.
    TButImaMini::SetArtwork(Filled(Qt::green), Filled(Qt::gray), Filled(Qt::yellow),
                            Filled(Qt::black));
  }
  // The colour of a painted part at (x, y).
  static QRgb Shown(QWidget& widget, QPoint at) { return widget.grab().toImage().pixel(at); }

  // Declared before box_ because members are built in this order and a widget needs the
  // application to exist.
  QApplication& app_ = foundation::App();
  QScrollArea box_;
};

TEST_F(CompositionTilesTest, PickerTilesFillRowsOfTheBox) {
  std::vector<TButIma*> tiles;
  const std::string file = Photo("a.jpg", 400, 300).string();
  for (int i = 0; i < 5; ++i) tiles.push_back(new TButIma(box_, file));
  // Columns start at 3 and step by 165, the tile's 162 plus a gap of 3, so index 3 lies at 3 + 3 *
  // 165 = 498. Four tiles fit in a row, and index 4 starts the next one at 3 + 120 + 3 = 126.
  EXPECT_EQ(tiles[3]->pos(), QPoint(498, 3));
  EXPECT_EQ(tiles[4]->pos(), QPoint(3, 126)) << "700 / 162 = 4.3 tiles a row";
  EXPECT_EQ(tiles[4]->size(), QSize(162, 120));
  EXPECT_EQ(Child<QLabel>(*tiles[0], "LName")->text(), "a.jpg");
}

TEST_F(CompositionTilesTest, APickerTileTogglesItsSelectionAndTurnsItsPhoto) {
  auto* tile = new TButIma(box_, Photo("a.jpg", 400, 300).string());
  int changes = 0, enlarged = 0;
  tile->OnSelectionChanged = [&](TButIma&) { ++changes; };
  tile->OnEnlarge = [&](TButIma&) { ++enlarged; };
  EXPECT_EQ(TButIma::kPhotoBox, QRect(5, 3, 130, 96));
  Press(*tile, {15, 13});
  EXPECT_TRUE(tile->Selected());
  EXPECT_EQ(Shown(*tile, {1, 1}), QColor(Qt::green).rgb()) << "the selected artwork";
  // This point lies outside the photo box, which ends above y = 99, and still toggles the
  // selection.
  Press(*tile, {1, 110});
  EXPECT_FALSE(tile->Selected());
  EXPECT_EQ(Shown(*tile, {1, 1}), QColor(Qt::gray).rgb());
  EXPECT_EQ(changes, 2);
  const auto icon = [](TButIma::TIcon which) { return TButIma::IconRect(which).center(); };
  EXPECT_EQ(Shown(*tile, icon(TButIma::icRotateLeft)), QColor(Qt::red).rgb());
  Press(*tile, icon(TButIma::icRotateRight));
  // Rotation stays within one turn: 0 + 90 = 90, then two turns to the left pass through 0 and end
  // at 270 instead of -90.
  EXPECT_EQ(tile->Rotation(), 90);
  Press(*tile, icon(TButIma::icRotateLeft));
  Press(*tile, icon(TButIma::icRotateLeft));
  EXPECT_EQ(tile->Rotation(), 270);
  EXPECT_EQ(TButIma::IconRect(TButIma::icMagnifier), QRect(162 - 20 - 2, 60, 20, 10));
  Press(*tile, icon(TButIma::icMagnifier));
  EXPECT_EQ(enlarged, 1);
  // Still two after three rotations and the magnifier, so a press on an icon is not taken as a
  // change of selection.
  EXPECT_EQ(changes, 2);
}

TEST_F(CompositionTilesTest, AnUnreadablePhotoCannotBeSelected) {
  const auto broken = Photos() / "broken.jpg";
  // The file exists but holds no image, so it is the decoding that fails and not the opening.
  testsupport::WriteFileBytes(broken, "not a picture");
  auto* tile = new TButIma(box_, broken.string());
  auto* old = new TButImaOld(box_, broken.string());
  // Grabbing makes a tile paint without being shown, so the checks below describe tiles that have
  // already been drawn once.
  tile->grab();
  old->grab();
  EXPECT_TRUE(tile->Unreadable());
  EXPECT_TRUE(old->Unreadable());
  // The same points select a readable tile of each kind in the neighbouring tests, so it is the
  // file that makes the difference here.
  Press(*tile, {15, 13});
  Press(*old, {1, 1});
  EXPECT_FALSE(tile->Selected());
  EXPECT_FALSE(old->Selected());
}

TEST_F(CompositionTilesTest, AChosenTileMarksItsPhotoFeaturedWithTheStar) {
  // The tile works on the photo object it is given, which is why Featured and Selected are read
  // from the photo after each press.
  auto photo = TChosenPhoto::Make(Photo("a.jpg", 400, 300).string(), 90);
  auto* tile = new TButImaMini(box_, *photo);
  int featured = 0, selections = 0;
  tile->OnFeaturedChanged = [&](TButImaMini&) { ++featured; };
  tile->OnSelectionChanged = [&](TButImaMini&) { ++selections; };
  const QRect star = TButImaMini::StarRect();
  EXPECT_EQ(star, QRect(162 - 20 - 1, 120 - 10 - 1, 20, 10));
  EXPECT_EQ(Shown(*tile, star.center()), QColor(Qt::black).rgb());
  Press(*tile, star.center());
  EXPECT_TRUE(photo->Featured);
  EXPECT_EQ(Shown(*tile, star.center()), QColor(Qt::yellow).rgb());
  Press(*tile, star.center());
  EXPECT_FALSE(photo->Featured);
  EXPECT_EQ(featured, 2);
  EXPECT_FALSE(photo->Selected) << "the star is no part of the photo box";
  Press(*tile, {15, 13});
  EXPECT_TRUE(photo->Selected);
  EXPECT_EQ(selections, 1);
  // Places count from 0 with four in a row, so place 5 is the second column of the second row: x =
  // 3 + 165 = 168 and y = 3 + 123 = 126.
  tile->PlaceAt(5);
  EXPECT_EQ(tile->pos(), QPoint(168, 126));
  EXPECT_EQ(tile->GetThumbnail().Width(), 250);
}

TEST_F(CompositionTilesTest, OlderTilesShowTheirPhotoSmall) {
  auto* picker = new TButImaOld(box_, Photo("a.jpg", 400, 300).string());
  EXPECT_EQ(picker->size(), QSize(140, 100));
  Press(*picker, {1, 1});
  EXPECT_TRUE(picker->Selected());
  EXPECT_EQ(Shown(*picker, {1, 1}), QColor(Qt::green).rgb());
  auto photo = TChosenPhoto::Make(Photo("b.jpg", 300, 200).string(), 0);
  auto* chosen = new TButImaMiniOld(box_, *photo);
  // Second in the box, one step of 118 on from x = 3. A step built on the picker's width of 140
  // would have given 3 + 143 = 146.
  EXPECT_EQ(chosen->pos(), QPoint(121, 3)) << "its own width sets the grid";
  // 300 x 200 is scaled by 0.3 on both sides, which keeps its proportions.
  EXPECT_EQ(chosen->Preview().Width(), 90);
  EXPECT_EQ(chosen->Preview().Height(), 60);
  EXPECT_EQ(Shown(*chosen, {12, 10}), QColor(Qt::black).rgb()) << "the box's frame";
}

TEST_F(CompositionTilesTest, AGalleryItemShowsItsPictureAndSelection) {
  TFrmAutoFons item(nullptr);
  int clicks = 0;
  item.OnClick = [&](TFrmAutoFons&) { ++clicks; };
  const std::string file = Photo("fondo.jpg", 400, 200).string();
  item.Show(file, true, TFrmAutoFons::TJpegScale::Half);
  EXPECT_TRUE(item.Selected());
  EXPECT_EQ(item.FileName(), file);
  EXPECT_EQ(Shown(item, {1, 1}), QColor(Qt::red).rgb());
  // Half of the photo's 400 x 200, as asked for with the Half scale.
  EXPECT_EQ(Child<QLabel>(item, "Image1")->pixmap().size(), QSize(200, 100));
  item.SetSelected(false);
  EXPECT_NE(Shown(item, {1, 1}), QColor(Qt::red).rgb());
  Press(item, {50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(CompositionTilesTest, ACoverPickerChoosesAPhotoThroughItsDialog) {
  // Has to be alive whenever BSelect is clicked, since it supplies the answers to the file dialog.
  foundation::TScriptedDialogRunner dialogs;
  album::TBitmapShape& frame = CoverFrame(100, 100);
  Tfrmautotapa picker(nullptr, document_);
  int changes = 0;
  picker.OnChange = [&](Tfrmautotapa&) { ++changes; };
  picker.Setup(&frame, 0, "", 0, nullptr);
  EXPECT_EQ(picker.LImagen->text(), "Imagen 1");
  // No photo has been chosen yet, so there is nothing to turn.
  EXPECT_FALSE(picker.BRotateR->isEnabled());
  EXPECT_FALSE(picker.BRotateL->isEnabled());
  EXPECT_EQ(picker.OpenDialog->windowTitle(), "Seleccionar imagen");
  const QString file = QString::fromStdString(Photo("tapa.jpg", 3000, 2000).string());
  dialogs.AnswerDialog([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(file);
    return QDialog::Accepted;
  });
  picker.BSelect->click();
  EXPECT_EQ(QString::fromStdString(picker.Picker().File()), file);
  EXPECT_TRUE(picker.BRotateR->isEnabled());
  EXPECT_FALSE(picker.ImaPreview->pixmap().isNull());
  // A 3000 x 2000 photo fills the square frame by losing (3000 - 2000) / 2 = 500 pixels on each
  // side, so the visible part starts at 500 / 3000 = 0.1667 of its width.
  EXPECT_NEAR(frame.InitX(), 0.1667f, 1e-4f);
  picker.BRotateL->click();
  EXPECT_EQ(picker.Picker().Rotation(), 270);
  // One change for the photo chosen and one for the rotation.
  EXPECT_EQ(changes, 2);
  dialogs.AnswerDialog([](QDialog&) { return QDialog::Rejected; });
  picker.BSelect->click();
  EXPECT_EQ(QString::fromStdString(picker.Picker().File()), file) << "a cancelled dialog";
}

TEST_F(CompositionTilesTest, TheWheelOverThePageCountsLeavesTheSelection) {
  QWidget form;
  auto* counts = new TspSkinComboBoxExTarvo(&form);
  counts->addItems({"20", "30", "40"});
  counts->setCurrentIndex(1);
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  // An angle of -120 is one notch of the wheel towards the user, which moves an ordinary combo box
  // to another entry.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(counts, &wheel);
  EXPECT_EQ(counts->currentIndex(), 1);
  // The same event goes to a plain combo box to prove that it can change a selection. Without this
  // the check above would also pass with an event that does nothing.
  QComboBox plain(&form);
  plain.addItems({"20", "30", "40"});
  plain.setCurrentIndex(1);
  QApplication::sendEvent(&plain, &wheel);
  EXPECT_NE(plain.currentIndex(), 1) << "a plain combo box would change";
}

class CompositionTipsTest : public ::testing::Test {
 protected:
  CompositionTipsTest() {
    // The folder of the user's settings file is made before a setting is changed.
    std::filesystem::create_directories(
        foundation::TDirsAndFilesConfig::GetInstance().UserFile().parent_path());
    foundation::TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(true);
  }
  // The configuration is one shared object, so alerts left off by a test that stopped halfway
  // would reach the tests after it.
  ~CompositionTipsTest() override {
    foundation::TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(true);
  }

  QApplication& app_ = foundation::App();
  // Built before the constructor's body runs, so the installation is in place when the body first
  // asks for the configuration.
  foundation::TestInstallation installation_;
};

TEST_F(CompositionTipsTest, TipsShowTheirTextsUntilTickedAway) {
  TFormAlertAutoFill& stars = TFormAlertAutoFill::GetInstance();
  TFormAlertAutoFill2& zoom = TFormAlertAutoFill2::GetInstance();
  EXPECT_EQ(&stars, &TFormAlertAutoFill::GetInstance());
  EXPECT_TRUE(stars.Label1->text().startsWith("Recuerda que puedes marcar"));
  EXPECT_EQ(stars.Label2->text(), QString::fromUtf8(TFormAlertAutoFill::kLargestText));
  EXPECT_TRUE(zoom.Label1->text().startsWith("Antes de seleccionar tus fotografías"));
  // The casts give both pointers the type of the common base, since a braced list in a loop needs
  // elements of one type.
  for (TCompositionTip* tip :
       {static_cast<TCompositionTip*>(&stars), static_cast<TCompositionTip*>(&zoom)}) {
    EXPECT_EQ(tip->AdvOfficePager1->tabText(0), "Información");
    EXPECT_EQ(tip->btnAceptar->text(), "Aceptar");
    EXPECT_EQ(tip->chkNoMostrar->text(), "No volver a mostrar advertencia");
    EXPECT_TRUE(tip->WantsToShow());
    // Either switch alone keeps a tip away: the setting for all alerts, or the tip's own tick box.
    // Each is tried with the other one left in favour of showing.
    foundation::TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(false);
    EXPECT_FALSE(tip->WantsToShow()) << "informational alerts off";
    foundation::TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(true);
    tip->chkNoMostrar->setChecked(true);
    EXPECT_FALSE(tip->WantsToShow());
    // The tip is a shared instance, so a tick left here would follow it into other tests.
    tip->chkNoMostrar->setChecked(false);
    foundation::TScriptedDialogRunner dialogs;
    // The answer presses the tip's own button and returns the result this leaves, so the Accepted
    // expected below comes from the button and not from the script.
    dialogs.AnswerDialog([tip](QDialog& dialog) {
      tip->btnAceptar->click();
      return dialog.result();
    });
    EXPECT_EQ(foundation::DialogRunner().ExecModal(*tip), QDialog::Accepted);
  }
}

}  // namespace
}  // namespace editor
