// The composition wizard as the editor window shows it for an automatic album, used with the
// pointer: each step's controls on the screen, the colours, the page list, the tips and the
// photo folders.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeView>

#include "composition_window_fixture.h"
#include "editor/pages/list_view_pages.h"
#include "editor/ui/but_ima.h"
#include "editor/ui/color_picker_button.h"
#include "editor/ui/color_popup.h"
#include "editor/ui/desktop_folder_model.h"
#include "editor/ui/form_alert_auto_fill.h"
#include "editor/ui/form_alert_auto_fill2.h"
#include "editor/ui/form_auto_fill.h"
#include "editor/ui/page_list_view.h"
#include "sources/picker/frm_select_carpeta.h"

namespace {

namespace fs = std::filesystem;
using compositiontest::CompositionWindowTest;
using pointertest::Click;

// Walks through the newer wizard with the pointer and checks its steps, the album it composes and
// the folders it offers. Open starts an automatic album and comes back with the wizard still
// showing, so the tests press its buttons directly and not from inside a dialog answer. The steps
// follow one another as cover, background, photos, page count and preview, and a test has to press
// through the earlier ones to reach a later one. The tips and the folder picker are shared
// instances, so the tips' tick boxes are set before each test and cleared after it.
class CompositionWizardWindowTest : public CompositionWindowTest {
 protected:
  CompositionWizardWindowTest() {
    sources::TFrmSelectCarpeta::GetInstance().SetFolder(PhotoFolder());
    // A ticked tip does not want to show. Tests that are not about the tips then need no queued
    // answers for them.
    editor::TFormAlertAutoFill::GetInstance().chkNoMostrar->setChecked(true);
    editor::TFormAlertAutoFill2::GetInstance().chkNoMostrar->setChecked(true);
  }
  ~CompositionWizardWindowTest() override {
    editor::TFormAlertAutoFill::GetInstance().chkNoMostrar->setChecked(false);
    editor::TFormAlertAutoFill2::GetInstance().chkNoMostrar->setChecked(false);
    // A test may end in the middle of the steps. The wizard is cancelled here, while the editor
    // window still exists and before the base destructor closes the project.
    if (editor::TFormAutoFill* wizard = Shown(); wizard && wizard->Wizard().Running())
      wizard->findChild<QPushButton*>("btncancel")->click();
  }

  // The editor window makes the wizard, so it is looked up among the application's top-level
  // widgets. The result is null when there is none.
  static editor::TFormAutoFill* Shown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* wizard = qobject_cast<editor::TFormAutoFill*>(widget); wizard) return wizard;
    return nullptr;
  }
  // Throws when no visible wizard is found, which ends the test there, so callers can use the
  // reference without checking it.
  editor::TFormAutoFill& Open() {
    OpenAutomaticAlbum("QUIRN");
    editor::TFormAutoFill* wizard = Shown();
    if (!wizard || !wizard->isVisible()) throw std::runtime_error("the wizard does not show");
    return *wizard;
  }
  // Steps are told apart by the object name of the page the pager is showing.
  QString Step(editor::TFormAutoFill& wizard) {
    return Control<QStackedWidget>(wizard, "Pager").currentWidget()->objectName();
  }
  void Press(editor::TFormAutoFill& wizard, const char* button) {
    Click(Control<QPushButton>(wizard, button));
  }
  // The photos step's picker, every photo of the folder chosen.
  void ChooseAllPhotos(editor::TFormAutoFill& wizard) {
    Press(wizard, "BSelectAll");
    Press(wizard, "BAddBody");
  }
  // A colour of the button's palette, picked with the pointer.
  static platform::TColor Pick(editor::TColorPickerButton& button, int cell) {
    // The press lands 4 pixels from the right edge, on the part of the button that drops the
    // palette down.
    Click(button, {button.width() - 4, button.height() / 2});
    editor::TColorPopup& popup = button.Popup();
    EXPECT_TRUE(popup.isVisible()) << "the palette drops down";
    // A cell is given by its four edges while QRect takes a width and a height, so the edges are
    // converted before the middle is taken.
    const editor::TPaletteRect rect = popup.Palette().CellRect(cell);
    Click(popup,
          QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top).center());
    return button.SelectionColor();
  }
};

TEST_F(CompositionWizardWindowTest, EveryStepShowsItsControlsWholeOnTheScreen) {
  editor::TFormAutoFill& wizard = Open();
  const QRect screen = wizard.screen()->availableGeometry();
  const QSize designed = editor::TFormAutoFill::kDesignedSize;
  EXPECT_EQ(wizard.size(), designed);
  EXPECT_EQ(wizard.geometry().center(), screen.center()) << "centred";
  // The fixture's cover design holds one photo frame, so at least one picker is expected.
  EXPECT_GE(wizard.findChildren<QWidget*>("Tfrmautotapa").size(), 1) << "a cover picker";
  ExpectAllShown(wizard, "the cover");
  Press(wizard, "JvXPButton1");
  ASSERT_EQ(Step(wizard), "AdvOfficePage3");
  ExpectAllShown(wizard, "the background");
  Press(wizard, "BNext3");
  ASSERT_EQ(Step(wizard), "AdvOfficePage5");
  ChooseAllPhotos(wizard);
  ExpectAllShown(wizard, "the photos");
  Press(wizard, "BNext2");
  ASSERT_EQ(Step(wizard), "AdvOfficePage2");
  ExpectAllShown(wizard, "the page count");
  // The message appears while btnok is being pressed, so its answer has to be waiting already.
  DialogRunner.AnswerMessage(QMessageBox::Ok);
  Press(wizard, "btnok");
  ASSERT_EQ(Step(wizard), "AdvOfficePage6");
  ExpectAllShown(wizard, "the preview");
}

TEST_F(CompositionWizardWindowTest, BothColoursChosenWithThePointerReachTheComposedAlbum) {
  editor::TFormAutoFill& wizard = Open();
  Press(wizard, "JvXPButton1");
  const platform::TColor background =
      Pick(Control<editor::TColorPickerButton>(wizard, "CBcolorFons"), 5);
  // Nothing pressed this radio button: picking the colour is what checks it.
  EXPECT_TRUE(Control<QRadioButton>(wizard, "CRB_CosColor").isChecked());
  const platform::TColor border =
      Pick(Control<editor::TColorPickerButton>(wizard, "CBColorMarc"), 12);
  // With two equal colours, the check on the album could not tell the border from the background.
  ASSERT_NE(background, border);
  Press(wizard, "BNext3");
  ChooseAllPhotos(wizard);
  Press(wizard, "BNext2");
  DialogRunner.AnswerMessage(QMessageBox::Ok);
  Press(wizard, "btnok");
  Press(wizard, "BManual");

  // The palette hands out TColor and the album check compares TColor32, so both are converted.
  ExpectColours(platform::ColorToColor32(background), platform::ColorToColor32(border));
}

TEST_F(CompositionWizardWindowTest, ThePageCountStepShowsTheAlbumsPagesForEachCount) {
  editor::TFormAutoFill& wizard = Open();
  Press(wizard, "JvXPButton1");
  Press(wizard, "BNext3");
  ChooseAllPhotos(wizard);
  Press(wizard, "BNext2");
  ASSERT_EQ(Step(wizard), "AdvOfficePage2");
  auto& pages = Control<editor::TPageListView>(wizard, "lvPages");
  ASSERT_NE(pages.Pages(), nullptr);
  album::TDocument& album = *Facade.GetDocument();
  EXPECT_EQ(pages.Pages()->ItemCount(), album.GetPageCount());
  // The fixture's product comes in 8 and 12 pages with the first one chosen, so the album starts
  // at 8.
  EXPECT_EQ(album.GetEditablePageCount(), 8);
  // Names the first page that has no picture or only a placeholder. The album and the list are
  // captured by reference, so the same check serves again after the page count has changed.
  const auto laidOut = [&] {
    for (int i = 0; i < album.GetPageCount(); ++i) {
      const editor::TListViewPages::TImage* image = pages.Pages()->Image(i);
      if (!image || image->Placeholder) return ::testing::AssertionFailure() << "page " << i;
    }
    return ::testing::AssertionSuccess();
  };
  EXPECT_TRUE(laidOut()) << "every page's own picture";
  auto& box = Control<QScrollArea>(wizard, "lvPagesBox");
  // The list must be at least as tall as the bottom of its last item, because the scrolling is
  // left to the box around it.
  EXPECT_GE(pages.height(), pages.ItemRect(album.GetPageCount() - 1).bottom())
      << "the box scrolls through every page";
  EXPECT_TRUE(pointertest::Reachable(pages, pages.ItemRect(0).center()));
  EXPECT_TRUE(box.isVisible());

  pointertest::Choose(Control<QComboBox>(wizard, "LVNumPages"), "12");
  EXPECT_EQ(album.GetEditablePageCount(), 12);
  EXPECT_EQ(pages.Pages()->ItemCount(), album.GetPageCount()) << "the list follows the count";
  EXPECT_EQ(pages.Pages()->ImageCount(), album.GetPageCount());
  EXPECT_TRUE(laidOut());

  // A page dragged onto another stays where it was.
  const std::string second = album.GetPage(1)->Name();
  // The new name marks the page, so that a move would show as another name at index 1 after the
  // drag.
  album.GetPage(1)->SetName("primera");
  pointertest::Drag(pages, pages.ItemRect(1).center(), pages.ItemRect(2).center());
  EXPECT_FALSE(pages.DropAccepted());
  EXPECT_EQ(album.GetPage(1)->Name(), "primera");
}

TEST_F(CompositionWizardWindowTest, TheTipsShowOverThePhotosStepWithTheirPictures) {
  // Undoes the ticks set by the constructor, and has to come before the photos step is reached.
  editor::TFormAlertAutoFill::GetInstance().chkNoMostrar->setChecked(false);
  editor::TFormAlertAutoFill2::GetInstance().chkNoMostrar->setChecked(false);
  editor::TFormAutoFill& wizard = Open();
  Press(wizard, "JvXPButton1");
  std::vector<QString> shownOver;
  // One answer is queued for each tip. Each notes the step that lies under the tip at that moment.
  for (int tip = 0; tip < 2; ++tip)
    DialogRunner.AnswerDialog([&](QDialog& shown) {
      shownOver.push_back(Step(wizard));
      for (QLabel* picture : shown.findChildren<QLabel*>(QRegularExpression("^Ima")))
        EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
      // No button is pressed, so the tip's result is returned as it stands.
      return shown.result();
    });
  Press(wizard, "BNext3");
  ChooseAllPhotos(wizard);
  // Comparing the whole list checks the order of the two tips and also that no other dialog
  // appeared.
  EXPECT_EQ(DialogRunner.ShownDialogs,
            (std::vector<QString>{"FormAlertAutoFill2", "FormAlertAutoFill"}));
  EXPECT_EQ(shownOver, (std::vector<QString>{"AdvOfficePage5", "AdvOfficePage5"}));
}

TEST_F(CompositionWizardWindowTest, TheFolderTreeHoldsTheDesktopAndTheDrivesAndOpensOnThePickers) {
  const fs::path desktop = sources::TFrmSelectCarpeta::UserFolders().Desktop;
  // The desktop folder may not exist where the tests run, and the tree is expected to list it as
  // its first root.
  fs::create_directories(desktop);
  editor::TFormAutoFill& wizard = Open();
  Press(wizard, "JvXPButton1");
  Press(wizard, "BNext3");
  auto& tree = Control<QTreeView>(wizard, "DTV");
  auto& folders = *static_cast<editor::TDesktopFolderModel*>(tree.model());
  std::vector<fs::path> roots;
  for (int row = 0; row < folders.rowCount(); ++row)
    roots.push_back(folders.PathOf(folders.index(row, 0)));
  // The desktop comes first, followed by the drives in the order the picker's own drop-down gives
  // them.
  std::vector<fs::path> expected{desktop};
  for (const fs::path& drive : sources::TFrmSelectCarpeta::GetInstance().DriveCombo().Drives())
    expected.push_back(drive);
  EXPECT_EQ(roots, expected);
  EXPECT_EQ(folders.index(0, 0).data().toString(), "Escritorio");
  EXPECT_EQ(folders.PathOf(tree.currentIndex()), PhotoFolder()) << "the picker's folder";
  // The folder's 16 photos are counted as soon as the step opens, with none of them selected.
  EXPECT_EQ(Control<QLabel>(wizard, "LSelected").text(),
            QString::fromUtf8("0 imágenes seleccionadas de %1").arg(kPhotos));

  auto& drives = Control<QComboBox>(wizard, "spSkinDriveComboBox1");
  // The drop-down and the tree work together: choosing the desktop in one moves the current folder
  // of the other away from the photo folder.
  pointertest::Choose(drives, "Escritorio");
  EXPECT_EQ(drives.currentText(), "Escritorio") << "the entry chosen stays in the box";
  EXPECT_EQ(folders.PathOf(tree.currentIndex()), desktop);
}

}  // namespace
