// The templates tab on screen: its lists follow the panel model, a choice filters the browsers,
// the categories switch the hosts, and user templates need an album with a cover.
#include "editor/ui/resources/templates_panel_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <memory>

#include "album/album_test_support.h"
#include "editor/templates/template_page_type.h"
#include "editor/templates/templates_panel.h"
#include "editor/ui/window/qt_editor_messages.h"
#include "engine/raster/png_helpers.h"
#include "foundation/ui/ui_test_app.h"
#include "packages/template_index.h"
#include "packages/template_package.h"
#include "persist/persist_manager.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/thumbs/thumbnail_viewer.h"
#include "support/files.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using foundation::Child;

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

// Joins a panel model and its view to a template index with one simple and one double entry and to
// two browsers, of which only the predefined one gets thumbnails. A test still has to add pages
// and hand the document to the view.
class TemplatesPanelViewTest : public albumtest::AlbumTest {
 protected:
  // The members, view included, are already built when this body runs, so the model receives its
  // template and browsers with the view attached.
  TemplatesPanelViewTest() {
    template_.UnpackedFolder = dir_ / "template";
    const fs::path index = template_.GetTemplatesDir() / "index.xml";
    fs::create_directories(index.parent_path());
    testsupport::WriteFileBytes(index,
                                "<index><Simples><item Filename=\"s1.nvb\" BShapeCounterH=\"1\" "
                                "BShapeCounterV=\"0\" Auto=\"-1\"/>"
                                "</Simples><Dobles><item Filename=\"d2.nvb\" BShapeCounterH=\"2\" "
                                "BShapeCounterV=\"0\" Auto=\"0\"/>"
                                "</Dobles></index>");
    // The index is built from the path, so the file has to be written first.
    template_.Index = std::make_shared<packages::TIndex>(index);
    model_.SetTemplate(&template_);
    model_.SetBrowsers(&predefined_, &mine_);
    std::vector<std::string> files;
    // The thumbnail stems match the index entries s1.nvb and d2.nvb, which lets a filter on the
    // entries pick out the thumbnails.
    for (const char* name : {"s1", "d2"}) {
      platform::TBitmap32 picture(8, 8);
      const fs::path file = dir_ / "thumbs" / (std::string(name) + ".png");
      fs::create_directories(file.parent_path());
      engine::SaveBitmap32ToPngFile(picture, file, false, 6);
      files.push_back(file.string());
    }
    predefined_.LoadPhotoFiles(files);
  }
  // Gives the file stems of the visible thumbnails, each followed by a space, so a lone d2 reads
  // as "d2 ".
  std::string Shown() {
    std::string names;
    for (const auto& viewer : predefined_.GetViewers())
      if (viewer->Visible()) names += fs::path(viewer->FileName()).stem().string() + " ";
    return names;
  }

  // Declared first because members are built in this order and widgets need a QApplication.
  QApplication& app_ = foundation::App();
  packages::TNVT template_;
  sources::TFrameEntradaSingle predefined_, mine_;
  TQtEditorMessages messages_;
  persist::TPersistManager manager_;
  // Takes messages_ and manager_, and view_ takes this model, so the declaration order of these
  // members has to be kept.
  TTemplatesPanel model_{messages_, manager_};
  TTemplatesPanelView view_{model_};
  foundation::TScriptedDialogRunner dialogs_;
};

TEST_F(TemplatesPanelViewTest, TheListsFollowTheTemplateAndAChoiceFiltersTheBrowser) {
  albumtest::AddPages(Document(), {"SC", "EE", "P"});
  // Index 1 is the EE page, which accepts doubles; the next test goes to index 2, the P page,
  // which does not.
  Document().GoToPage(1);
  view_.SetDocument(&Document());
  QComboBox* types = Child<QComboBox>(view_, "cmbFilterTipo");
  EXPECT_EQ(Items(*types), (QStringList{"Simples", "Dobles", "Todas"}));
  EXPECT_EQ(types->currentText(), "Todas");
  // The numbers come from the index entries, whose horizontal counters are 1 for s1 and 2 for d2.
  EXPECT_EQ(Items(*Child<QComboBox>(view_, "cmbNumPages")), (QStringList{"--", "1", "2"}));
  types->setCurrentIndex(1);
  EXPECT_EQ(Shown(), "d2 ");
  EXPECT_TRUE(dialogs_.ShownMessages.empty());
}

TEST_F(TemplatesPanelViewTest, ASinglePageTellsItTakesNoDoublesAndShowsSingles) {
  albumtest::AddPages(Document(), {"SC", "EE", "P"});
  Document().GoToPage(2);
  view_.SetDocument(&Document());
  // Queued before the choice, because the message appears while the index is being changed.
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Child<QComboBox>(view_, "cmbFilterTipo")->setCurrentIndex(1);
  EXPECT_EQ(foundation::MessageTexts(dialogs_),
            QStringList{QString::fromUtf8(TTemplatePageType::kSingleOnlyText)});
  // The refused choice is not left standing: the combo moves to Simples, and the browser shows the
  // matching s1.
  EXPECT_EQ(Child<QComboBox>(view_, "cmbFilterTipo")->currentText(), "Simples");
  EXPECT_EQ(Shown(), "s1 ");
}

TEST_F(TemplatesPanelViewTest, TheCategoriesSwitchTheBrowserHosts) {
  albumtest::AddPages(Document(), {"SC", "EE"});
  view_.SetDocument(&Document());
  // Searched by type without a name, so a second stacked widget in the view could make this find
  // the wrong one.
  auto* stack = view_.findChild<QStackedWidget*>();
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->currentWidget()->objectName(), "contPlantPredef");
  Child<QRadioButton>(view_, "CBCategPlantMyplant")->click();
  EXPECT_EQ(stack->currentWidget()->objectName(), "contMyplant2");
  EXPECT_EQ(model_.Category(), TTemplatesPanel::TCategory::Mine);
  // Being reachable is not enough: the panel has to sit directly in the host that is now on top.
  EXPECT_EQ(view_.contmyplant().parentWidget(), stack->currentWidget());
  Child<QRadioButton>(view_, "CBCategPlantPredef")->click();
  EXPECT_EQ(stack->currentWidget()->objectName(), "contPlantPredef");
}

TEST_F(TemplatesPanelViewTest, UserTemplatesNeedAnAlbumWithACover) {
  for (bool cover : {true, false}) {
    // A fresh document for each round, or the cover of the first would still be there in the
    // second. Running the cover case first also shows that the controls are disabled again.
    NewDocument();
    albumtest::AddPages(Document(), cover ? std::vector<std::string>{"SC", "EE"}
                                          : std::vector<std::string>{"EE", "EE"});
    view_.SetDocument(&Document());
    EXPECT_EQ(Child<QPushButton>(view_, "BAddPlant")->isEnabled(), cover);
    EXPECT_EQ(Child<QRadioButton>(view_, "CBCategPlantMyplant")->isEnabled(), cover);
  }
}

}  // namespace
}  // namespace editor
