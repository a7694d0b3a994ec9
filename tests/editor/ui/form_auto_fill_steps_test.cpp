// The composition wizard's steps driven by their named controls on photos, cover designs and
// backgrounds that the tests write.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>
#include <typeinfo>

#include "../../foundation/ui/ui_test_app.h"
#include "album/shapes/background.h"
#include "composition/composition_album.h"
#include "composition/wizard_fixture.h"
#include "control_events.h"
#include "editor/composition/cover_design.h"
#include "editor/ui/but_ima.h"
#include "editor/ui/but_ima_mini.h"
#include "editor/ui/desktop_folder_model.h"
#include "editor/ui/form_alert_auto_fill.h"
#include "editor/ui/form_alert_auto_fill2.h"
#include "editor/ui/form_auto_fill.h"
#include "editor/ui/frm_auto_folders.h"
#include "editor/ui/frm_auto_gallery.h"
#include "editor/ui/frm_auto_hint.h"
#include "editor/ui/frm_auto_photos.h"
#include "editor/ui/frm_auto_tapa.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/util/mount_table.h"
#include "installation_fixture.h"
#include "persist/persist_manager.h"
#include "support/files.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using controltest::Press;
using foundation::Child;

// A cover design's frames: their left edges in millimetres.
struct TDesign {
  // Names both the saved .clb template and its .jpg thumbnail, and so ties the two together.
  const char* Name;
  // Measured across the whole cover: a value beyond half the cover's width puts the frame on the
  // front, a smaller one on the back.
  std::vector<float> Lefts;
};

// Works on folders below dir_ that start without designs or backgrounds. What a test wants in the
// galleries has to be written before Execute, which reads them.
class FormAutoFillStepsTest : public test::WizardTest {
 protected:
  FormAutoFillStepsTest() {
    // The tips are shared instances whose ticks last from one test to the next, so each test sets
    // them again. An unticked tip would open a dialog that the test has no answer for.
    TFormAlertAutoFill::GetInstance().chkNoMostrar->setChecked(true);
    TFormAlertAutoFill2::GetInstance().chkNoMostrar->setChecked(true);
    fs::create_directories(Low());
    // Made here because Design writes its thumbnail into this folder.
    fs::create_directories(Covers() / ".thumbs");
    form_.SetTemplateFolders(Covers(), Low());
    form_.SetInitialFolder(Folder());
  }

  fs::path Folder() const { return dir_ / "photos"; }
  fs::path Low() const { return dir_ / "fondos" / "low"; }
  fs::path Covers() const { return dir_ / "tapes"; }

  // A JPEG of the folder, made at the given minute of a day so that the picker orders it.
  std::string Jpeg(const std::string& name, int minute, int width = 600, int height = 400) {
    const fs::path file = test::WriteHalves(Folder() / name, width, height);
    // Counts forward from two hours ago, so a higher minute is a later photo: minute 5 lies 1 h 55
    // min back. Minutes below 120 stay in the past.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2) +
                                  std::chrono::minutes(minute));
    return file.string();
  }

  // The design saved from the cover as a page template with its thumbnail.
  void Design(const TDesign& design) {
    // Borrows the album's own cover as a drawing board: the frames are added, saved as a template
    // and taken off again, so the next design starts without them.
    album::TPage& cover = *Document().GetPage(0);
    for (float left : design.Lefts) {
      auto frame = std::make_unique<album::TBitmapShape>();
      // Taken before the move, since the pointer is null afterwards while the shape lives on in
      // the page.
      album::TBitmapShape& added = *frame;
      cover.AddShape(std::move(frame));
      added.SetDocBounds(left, 20, 40, 40);
    }
    persist::TPersistManager::GetInstance().SaveTemplate(
        cover, Covers() / (std::string(design.Name) + ".clb"), false, false, true, false, ".jpg",
        true, {".jpg", ".png"});
    // Runs backwards because a deletion shifts the shapes behind it. It removes every plain bitmap
    // frame on the cover, not just those added above.
    for (int i = cover.GetShapeCount() - 1; i >= 0; --i)
      if (typeid(*cover.GetShapes(i)) == typeid(album::TBitmapShape)) cover.DeleteShape(i);
    test::WriteHalves(Covers() / ".thumbs" / (std::string(design.Name) + ".jpg"), 80, 60);
  }

  // Returns with the window still open, so the tests click after this call rather than in a
  // callback.
  void Execute(int pages = 4) { form_.Execute(Document(), {Variant(pages)}, TProductVariant{}); }
  void Click(const char* name) { Child<QPushButton>(form_, name)->click(); }
  QString Label(const char* name) { return Child<QLabel>(form_, name)->text(); }
  template <class T>
  std::vector<T*> In(const char* box) {
    // Expects the box to have its content widget already; only the tiles directly on it are
    // returned.
    const QList<T*> found = Child<QScrollArea>(form_, box)
                                ->widget()
                                ->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
  }
  // Compares by source, because the album refers to the photo under a file name of its own.
  std::string SourceOf(const album::TBitmapShape& frame) {
    return fs::path(Document().SourceNameOf(fs::path(frame.FileName()).filename().string()))
        .filename()
        .string();
  }
  // Keeps the wizard's order, so a comparison also checks the sequence of the photos.
  std::vector<std::string> ChosenNames() {
    std::vector<std::string> names;
    for (const auto& photo : form_.Wizard().Photos())
      names.push_back(fs::path(photo->Path).filename().string());
    return names;
  }
  // To the photos step with the picker loaded from the folder.
  void ToPhotos() {
    Execute();
    // Each click leaves one step: first the cover, then the background.
    Click("JvXPButton1");
    Click("BNext3");
  }
  // Aims at the photo itself, because a press on one of the tile's icons, such as the magnifier,
  // does something else.
  static void PressPhoto(QWidget& tile) { Press(tile, TButIma::kPhotoBox.center()); }

  // Declared ahead of form_ so that the application is there before the first widget and is still
  // there when the last one goes.
  QApplication& app_ = foundation::App();
  foundation::TestInstallation installation_;
  foundation::TScriptedDialogRunner dialogs_;
  TFormAutoFill form_{editor_, progress_};
};

TEST_F(FormAutoFillStepsTest, ACoverDesignGivesAPickerPerFrameAndKeepsThePhotosChosen) {
  // With half the width as h, a_uno has a frame at 20 on the back and one at h + 40 on the front.
  // b_dos keeps one on the back and has two on the front.
  const float half = Document().GetPage(0)->DocWidth() / 2;
  Design({"a_uno", {20, half + 40}});
  Design({"b_dos", {20, half + 20, half + 80}});
  Execute();
  const auto designs = Child<TFrmAutoGallery>(form_, "cbtapas")->Items();
  ASSERT_EQ(designs.size(), 2u);
  EXPECT_TRUE(designs[0]->Selected()) << "the first design is applied at the start";
  ASSERT_EQ(In<Tfrmautotapa>("SBTapas").size(), 1u);
  ASSERT_EQ(In<Tfrmautotapa>("SBContraTapas").size(), 1u);
  Tfrmautotapa& front = *In<Tfrmautotapa>("SBTapas")[0];
  EXPECT_EQ(front.LImagen->text(), "Imagen 1");
  const std::string photo = Jpeg("tapa.jpg", 0);
  // Queued before BSelect is clicked, because the file dialog runs inside that click.
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(photo));
    return QDialog::Accepted;
  });
  front.BSelect->click();
  EXPECT_FALSE(Child<QLabel>(form_, "ImaTapaPreview")->pixmap().isNull());

  // Changing the design rebuilds the pickers, which is why the boxes are read again below instead
  // of reusing front.
  Press(*designs[1], {20, 20});
  EXPECT_TRUE(designs[1]->Selected());
  EXPECT_FALSE(designs[0]->Selected());
  const auto fronts = In<Tfrmautotapa>("SBTapas");
  ASSERT_EQ(fronts.size(), 2u) << "two frames on the right half";
  EXPECT_EQ(fronts[1]->LImagen->text(), "Imagen 2");
  // The pickers are stacked, so the second starts one picker height down.
  EXPECT_EQ(fronts[1]->pos().y(), Tfrmautotapa::kHeight);
  EXPECT_EQ(In<Tfrmautotapa>("SBContraTapas").size(), 1u);
  // The photo is carried over by position: the first front frame of the new design takes it, and
  // the added second frame stays empty.
  EXPECT_EQ(fronts[0]->Picker().File(), photo) << "the photo chosen for the first front frame";
  ASSERT_NE(fronts[0]->Picker().Frame(), nullptr);
  EXPECT_EQ(SourceOf(*fronts[0]->Picker().Frame()), "tapa.jpg");
  EXPECT_TRUE(fronts[1]->Picker().File().empty());
  // The cover has 2 + 1 frames, those of b_dos alone; the frames of a_uno were replaced, not added
  // to.
  const TCoverDesign::TFrames frames = TCoverDesign::FramesOf(*Document().GetPage(0));
  EXPECT_EQ(frames.Front.size(), 2u);
  EXPECT_EQ(frames.Back.size(), 1u);
}

TEST_F(FormAutoFillStepsTest, TheProgressWindowSaysItInitialisesThenReadsTheGalleries) {
  Execute();
  // The comparison covers order as well as text: backgrounds are read before covers.
  EXPECT_EQ(progress_.Titles, (std::vector<std::string>{"Inicializando...", "Leyendo fondos...",
                                                        "Leyendo tapas..."}));
  EXPECT_FALSE(progress_.Shown);
}

TEST_F(FormAutoFillStepsTest, TheBackgroundChosenIsTheOneTheInnerPagesGet) {
  const std::string first = test::WriteHalves(Low() / "a.jpg", 120, 80).string();
  const std::string second = test::WriteHalves(Low() / "b.jpg", 120, 80).string();
  Execute();
  const auto backgrounds = Child<TFrmAutoGallery>(form_, "CBFondos")->Items();
  ASSERT_EQ(backgrounds.size(), 2u);
  // The first background is chosen without a click, so the later check on b.jpg can't pass by
  // default.
  EXPECT_EQ(form_.Wizard().Choices().BackgroundFile, first);
  EXPECT_TRUE(Child<QRadioButton>(form_, "CRB_CosIma")->isChecked());
  Click("JvXPButton1");
  Press(*backgrounds[1], {20, 20});
  EXPECT_EQ(form_.Wizard().Choices().BackgroundFile, second);
  EXPECT_FALSE(form_.Wizard().Choices().BackgroundIsColor);
  EXPECT_FALSE(Child<QLabel>(form_, "ImaCospreview")->pixmap().isNull());
  Click("BNext3");
  // Bypasses the picker; eight photos are enough for the wizard to go on to the page counts with
  // four pages.
  AddPhotos(form_.Wizard().Photos(), 8);
  Click("BNext2");
  ASSERT_EQ(form_.Wizard().Step(), TWizardStep::PageCount);
  // Page 1 is the first inner page. Its background has the album's file name, so the source name
  // is looked up to recognise b.jpg.
  const album::TBackGround& inner = *Document().GetPage(1)->GetBackground(0);
  EXPECT_EQ(
      fs::path(Document().SourceNameOf(fs::path(inner.FileName()).filename().string())).filename(),
      "b.jpg");
}

TEST_F(FormAutoFillStepsTest, PickedPhotosFillTheChosenBoxInThePickersOrder) {
  // The dates run against the names (e, d, c, b, a), so an order by name would show up at once.
  for (const auto& [name, minute] :
       {std::pair{"e.jpg", 1}, {"d.jpg", 2}, {"b.jpg", 4}, {"a.jpg", 5}})
    Jpeg(name, minute);
  // Minute 3 puts c.jpg in the middle; it is the one upright photo of the five.
  Jpeg("c.jpg", 3, 400, 600);
  ToPhotos();
  const auto picker = In<TButIma>("SBIMas");
  ASSERT_EQ(picker.size(), 5u);
  EXPECT_EQ(picker[0]->Path(), (Folder() / "e.jpg").string()) << "by picture date";
  EXPECT_EQ(Label("LSelected"), QString::fromUtf8("0 imágenes seleccionadas de 5"));
  EXPECT_FALSE(Child<QPushButton>(form_, "BAddBody")->isEnabled());
  // Pressed as a, e, c, but added below as e, c, a: the picker's order counts, not the order of
  // the presses.
  for (int i : {4, 0, 2}) PressPhoto(*picker[i]);
  EXPECT_EQ(Label("LSelected"), QString::fromUtf8("3 imágenes seleccionadas de 5"));
  Click("BAddBody");
  EXPECT_EQ(ChosenNames(), (std::vector<std::string>{"e.jpg", "c.jpg", "a.jpg"}));
  EXPECT_EQ(In<TButImaMini>("SBCos").size(), 3u);
  EXPECT_EQ(Label("LContCos"), QString::fromUtf8("3 imágenes añadidas"));
  EXPECT_EQ(Label("LSelected"), QString::fromUtf8("0 imágenes seleccionadas de 5"));
  // Selects all five, three of which are already in the box; only d and b are appended, again in
  // the picker's order.
  Click("BSelectAll");
  Click("BAddBody");
  EXPECT_EQ(ChosenNames(), (std::vector<std::string>{"e.jpg", "c.jpg", "a.jpg", "d.jpg", "b.jpg"}))
      << "each photo once";

  // Tile 1 is c.jpg, the same position as Photos()[1], which is looked up below as the featured
  // photo.
  Press(*In<TButImaMini>("SBCos")[1], TButImaMini::StarRect().center());
  EXPECT_EQ(Label("LContDestaca"), QString::fromUtf8("1 imágenes marcadas como destacadas"));
  Click("BNext2");
  ASSERT_EQ(form_.Wizard().Step(), TWizardStep::PageCount);
  // Plans are matched by the photo's address, so this pointer has to be the wizard's own object
  // and not a copy.
  const TChosenPhoto* featured = form_.Wizard().Photos()[1].get();
  int alone = 0;
  // Counts plans that hold the featured photo and nothing else; two would mean it was laid out
  // twice, none that it shares its place.
  for (const auto& plan : form_.Wizard().Plans())
    if (plan->GetImapagCount() == 1 && plan->GetImapag(0).Source == featured) ++alone;
  EXPECT_EQ(alone, 1) << "the featured photo has a page of its own";
}

TEST_F(FormAutoFillStepsTest, TheChosenBoxsButtonsActOnItsSelection) {
  // By date the order is c, a, b, so the tile removed later, number 0, is c.jpg.
  for (const auto& [name, minute] : {std::pair{"c.jpg", 1}, {"a.jpg", 2}, {"b.jpg", 3}})
    Jpeg(name, minute);
  ToPhotos();
  // Looks the button up on every call, so it gives the state after the latest click.
  const auto enabled = [&](const char* name) {
    return Child<QPushButton>(form_, name)->isEnabled();
  };
  EXPECT_FALSE(enabled("BAddBody")) << "nothing selected to add";
  EXPECT_FALSE(enabled("BTrashCos"));
  Click("BSelectAll");
  Click("BAddBody");
  // A filled box is not enough: removing and rotating need a selection within it.
  EXPECT_FALSE(enabled("BRemove"));
  EXPECT_FALSE(enabled("BRotateR"));
  PressPhoto(*In<TButImaMini>("SBCos")[0]);
  EXPECT_TRUE(enabled("BRemove"));
  Click("BRotateR");
  EXPECT_EQ(form_.Wizard().Photos()[0]->Rotation, 90);
  // Two turns to the left take 90 to 0 and then round to 270, so the angle never goes negative.
  Click("BRotateL");
  Click("BRotateL");
  EXPECT_EQ(form_.Wizard().Photos()[0]->Rotation, 270);
  Click("BRemove");
  EXPECT_EQ(ChosenNames(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(In<TButImaMini>("SBCos").size(), 2u);
  // The tiles are fetched again after the removal. b.jpg was third and now stands second, one tile
  // width and the margins from the left.
  EXPECT_EQ(In<TButImaMini>("SBCos")[1]->pos(), QPoint(TButImaMini::kWidth + 6, 3))
      << "the rest placed again";
  Click("BInvertCos");
  EXPECT_TRUE(enabled("BRemove"));
  Click("BDeselectAllCos");
  EXPECT_FALSE(enabled("BRemove"));
  // After the removal the list is already in name order, so sorting has to leave it as it is.
  Click("BOrdenaNom");
  EXPECT_EQ(ChosenNames(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
  Click("BTrashCos");
  EXPECT_TRUE(form_.Wizard().Photos().empty());
  EXPECT_TRUE(In<TButImaMini>("SBCos").empty());
  EXPECT_EQ(Label("LContCos"), QString::fromUtf8("0 imágenes añadidas"));
  EXPECT_FALSE(enabled("BTrashCos"));
}

TEST_F(FormAutoFillStepsTest, TheDriveBoxListsTheMountTablesDrivesThenTheUsersFolders) {
  // The proc line is not a block device and must not be listed. In a mount table \040 is the octal
  // escape for a space, hence "/media/usb key" below.
  testsupport::WriteFileBytes(dir_ / "mounts",
                              "/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n"
                              "/dev/sdb1 /media/usb\\040key vfat rw 0 0\n");
  // Declared before folders, so that the child is destroyed first and its parent does not delete
  // an object on the stack.
  QWidget window;
  TFrmAutoFolders folders(&window, foundation::ListBlockMounts(dir_ / "mounts"),
                          {dir_ / "documentos", Folder(), dir_ / "escritorio"});
  QComboBox& drives = *folders.spSkinDriveComboBox1;
  std::vector<QString> items;
  for (int i = 0; i < drives.count(); ++i) items.push_back(drives.itemText(i));
  EXPECT_EQ(items, (std::vector<QString>{"/", "/media/usb key", "Mis Documentos",
                                         QString::fromUtf8("Mis imágenes"), "Escritorio"}));
  std::vector<fs::path> changes;
  folders.OnFolderChange = [&](const fs::path& folder) { changes.push_back(folder); };
  // Emitting activated stands for the user's choice but does not move the combo box itself.
  // Entries 0 and 1 are drives, so 3 is the second named folder, the photos.
  emit drives.activated(3);
  EXPECT_EQ(changes, std::vector<fs::path>{Folder()});
  EXPECT_EQ(folders.Folder(), Folder());
  EXPECT_EQ(drives.currentIndex(), 3) << "the entry chosen, not the drive its folder is on";
  // Entry 2 is documentos, which the test never creates, so the list of changes keeps its single
  // element.
  emit drives.activated(2);
  EXPECT_EQ(changes.size(), 1u) << "a named folder that does not exist leads nowhere";

  Execute();
  auto* shown = Child<QComboBox>(form_, "spSkinDriveComboBox1");
  // The window lists the drives of the machine the test runs on. The expectation is read from the
  // same system table, plus the three named folders.
  const std::vector<fs::path> system = foundation::ListBlockMounts();
  ASSERT_EQ(shown->count(), static_cast<int>(system.size()) + 3);
  for (size_t i = 0; i < system.size(); ++i)
    EXPECT_EQ(shown->itemText(static_cast<int>(i)).toStdString(), system[i].string());
}

TEST_F(FormAutoFillStepsTest, AnInitialFolderThatIsGoneFallsBackToTheWorkingFolder) {
  // Replaces the folder set by the fixture, and has to do so before Execute opens the window.
  form_.SetInitialFolder(dir_ / "gone");
  Execute();
  EXPECT_EQ(form_.PhotosStep().Folders().Folder(), fs::current_path());
}

TEST_F(FormAutoFillStepsTest, TheTreesFolderFillsThePicker) {
  Jpeg("uno.jpg", 1);
  fs::create_directories(Folder() / "otra");
  test::WriteHalves(Folder() / "otra" / "dos.jpg", 300, 200);
  test::WriteHalves(Folder() / "otra" / "tres.jpg", 300, 200);
  ToPhotos();
  // Only uno.jpg is listed, so photos in a subfolder do not count for the folder above it.
  EXPECT_EQ(In<TButIma>("SBIMas").size(), 1u);
  auto* tree = Child<QTreeView>(form_, "DTV");
  auto* model = static_cast<TDesktopFolderModel*>(tree->model());
  // Setting the current index is enough to load the folder; the tiles must be fetched again
  // afterwards.
  tree->setCurrentIndex(model->IndexOf(Folder() / "otra"));
  EXPECT_EQ(In<TButIma>("SBIMas").size(), 2u);
  EXPECT_EQ(Label("LSelected"), QString::fromUtf8("0 imágenes seleccionadas de 2"));
}

TEST_F(FormAutoFillStepsTest, TheMagnifierShowsThePhotoEnlargedBesideItsTile) {
  Jpeg("uno.jpg", 1);
  ToPhotos();
  TButIma& tile = *In<TButIma>("SBIMas")[0];
  Press(tile, TButIma::IconRect(TButIma::icMagnifier).center());
  auto* hint = Child<TFrmAutoHint>(form_, "PHint");
  EXPECT_TRUE(hint->isVisible());
  // The photo is 600 x 400; at 500 wide its height is 400 * 500 / 600 = 333.
  EXPECT_EQ(hint->ImaHint->pixmap().size(), QSize(500, 333));
  EXPECT_TRUE(hint->THint->isActive());
  EXPECT_EQ(hint->THint->interval(), 3000);
  // The tile's right edge is mapped into the form, because the hint is placed in the form's
  // coordinates, ten pixels further on.
  EXPECT_EQ(hint->x(), tile.mapTo(&form_, QPoint(tile.width(), 0)).x() + 10);
  controltest::SendMouse(*hint->ImaHint, QEvent::MouseMove, {5, 5});
  EXPECT_FALSE(hint->isVisible()) << "a move over the photo hides it";
  EXPECT_FALSE(hint->THint->isActive());
}

TEST_F(FormAutoFillStepsTest, TheTipsShowOnTheirStepsUntilTickedAway) {
  Jpeg("uno.jpg", 1);
  // Takes back the fixture's ticks, so that both tips may appear.
  TFormAlertAutoFill2::GetInstance().chkNoMostrar->setChecked(false);
  TFormAlertAutoFill::GetInstance().chkNoMostrar->setChecked(false);
  // The first tip shown is ticked away while it is open; the next answer accepts the second one
  // without a tick.
  dialogs_.AnswerDialog([](QDialog& tip) {
    static_cast<TCompositionTip&>(tip).chkNoMostrar->setChecked(true);
    return QDialog::Accepted;
  });
  dialogs_.AnswerDialog([](QDialog&) { return QDialog::Accepted; });
  ToPhotos();
  Click("BSelectAll");
  Click("BAddBody");
  // Steps back to the background and into the photos again. The list of dialogs below shows that
  // this return brings no tip a second time.
  Click("JvXPButton3");
  Click("BNext3");
  EXPECT_EQ(dialogs_.ShownDialogs,
            (std::vector<QString>{"FormAlertAutoFill2", "FormAlertAutoFill"}));
  // The second tip was left unticked, and its instance is shared with later tests.
  TFormAlertAutoFill::GetInstance().chkNoMostrar->setChecked(true);
}

}  // namespace
}  // namespace editor
