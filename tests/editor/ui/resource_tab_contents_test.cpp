// What the editor window's left tabs hold once an album is open: the templates and options
// panels, the collection frames over the installation's folders, the web photo tabs of the
// "/FACEBOOK" start and the window's pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <chrono>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/ui/collection_tabs.h"
#include "editor/ui/form_doc_he2.h"
#include "editor/ui/resource_tabs_panel.h"
#include "editor/ui/templates_tab.h"
#include "editor/ui/web_photo_tabs.h"
#include "editor/ui/window_pictures.h"
#include "editor_window_fixture.h"
#include "facade/facade_fixture.h"
#include "foundation/settings/settings.h"
#include "platform/manual_timer.h"
#include "platform/queued_dispatcher.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/drag_object2.h"
#include "sources/drag/viewer_drag_source.h"
#include "sources/sources_test_support.h"
#include "sources/ui/frm_collection.h"
#include "sources/ui/thumbnail_view.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor::TBrowserKind;

class ResourceTabContents : public editortest::EditorWindowFixture {};

TEST_F(ResourceTabContents, TheWebPhotoTabsNeedExactlyFacebookAsTheFirstArgument) {
  const struct {
    std::vector<std::string> Arguments;
    bool Offered;
  } cases[] = {{{}, false},
               {{"/FACEBOOK"}, true},
               {{"/facebook"}, false},
               {{"/FACEBOOKS"}, false},
               {{"album.nvc2", "/FACEBOOK"}, false},
               {{"/FACEBOOK", "album.nvc2"}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments.empty() ? std::string("none") : c.Arguments.front());
    MakeWindow(c.Arguments);
    EXPECT_EQ(Tabs().contains(QStringLiteral("PICASA")), c.Offered);
    EXPECT_EQ(Tabs().contains(QStringLiteral("GoogleMaps")), c.Offered);
    EXPECT_EQ(Window->ResourceTabs().WebPhotos() != nullptr, c.Offered);
    EXPECT_TRUE(Tabs().contains(QStringLiteral("Mis fotos"))) << "the own photos always";
  }
}

TEST_F(ResourceTabContents, AMapSnapshotArrivesAsAPhotoThatDropsOntoAPage) {
  MakeWindow({"/FACEBOOK"});
  album::TDocument& document = OpenAlbum();
  editor::TWebPhotoTabs& web = *Window->ResourceTabs().WebPhotos();
  bool accepted = false;
  std::vector<fs::path> saved;
  web.Snapshots().Execute = [&] { return accepted; };
  web.Snapshots().SaveSnapshot = [&](const fs::path& file) {
    sources::WritePicture(file, 60, 40);
    saved.push_back(file);
    return true;
  };
  auto* search = foundation::Child<QPushButton>(*Window, "BGoogleMaps");
  search->click();
  EXPECT_TRUE(saved.empty()) << "a map window left with Cancel takes no picture";
  EXPECT_EQ(web.MapPhotos().GetViewerCount(), 0);

  accepted = true;
  search->click();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].parent_path(), editor::TMapSnapshots::Folder());
  EXPECT_EQ(saved[0].extension(), ".jpg");
  ASSERT_EQ(web.MapPhotos().GetViewerCount(), 1);
  EXPECT_EQ(web.MapPhotos().GetViewers()[0]->FileName(), saved[0].string());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no hourglass left behind";

  // On the cover's free space the photo becomes its background.
  document.SetCurrentPage(0);
  const album::TPage& cover = *document.GetCurrentPage();
  const std::string before = cover.GetBackground(0)->FileName();
  DropFirst(document, web.MapPhotos());
  EXPECT_NE(cover.GetBackground(0)->FileName(), before) << "the map is a photo on the page";
  EXPECT_TRUE(web.MapPhotos().GetViewers()[0]->Used());
}

TEST_F(ResourceTabContents, TheCollectionFramesListTheInstallationsPicturesBesideTheirBrowsers) {
  const fs::path cliparts = packages::TNVT::GetClipartsDir();
  Leave(cliparts / "sol.png", true);
  Leave(cliparts / "luna.png", true);
  Leave(cliparts / "suelto.png", false);
  Made.push_back(cliparts / "index.rec");
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch);
    ShownPages.clear();
    MakeWindow();
    OpenAlbum(batch);
    QWidget* tab = Pager().findChild<QWidget*>(QStringLiteral("tscliparts"));
    ASSERT_NE(tab, nullptr);
    auto* frame = tab->findChild<sources::TFrmCollection*>();
    ASSERT_NE(frame, nullptr) << "the cliparts folder has its collections";
    QTreeWidgetItem* root = frame->TVCollections->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("predefinidos"));
    auto* view = frame->contcollection->findChild<sources::TThumbnailView*>();
    ASSERT_NE(view, nullptr) << "the browser sits in the frame's panel";
    QStringList shown;
    for (const auto& viewer : Browser(TBrowserKind::Cliparts).GetViewers())
      if (viewer->Visible()) shown << QString::fromStdString(fs::path(viewer->FileName()).stem());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"luna", "sol"})) << "signed pictures only";
    EXPECT_EQ(frame->P->isVisibleTo(frame), !batch);
    EXPECT_EQ(ShownPages, batch ? QStringList{} : QStringList{"http://127.0.0.1:1/c"})
        << "the page of the kind's collections; an empty page opens none";
  }
}

TEST_F(ResourceTabContents, TheTemplatesTabListsTheAlbumsPageTemplatesAndOneFillsThePage) {
  albumtest::AddPages(Document(), {"P"});
  album::TPage& page = *Document().GetPage(0);
  for (const float left : {20.0f, 140.0f}) {
    auto frame = Document().NewPhotoFrame(false);
    album::TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    added.SetDocBounds(left, 20, 100, 80);
  }
  persist::TPersistManager::GetInstance().SaveTemplate(page, dir_ / "t2.nvb", false, false, true,
                                                       false, ".BMP", true, {".JPG", ".PNG"});
  NewDocument();
  MakeWindow();
  album::TDocument& document =
      OpenAlbum(false, {{"plantilles/t2.nvb", testsupport::ReadFileBytes(dir_ / "t2.nvb")},
                        {"plantilles/index.xml",
                         "<index><Simples><item Filename=\"t2.nvb\" BShapeCounterH=\"2\" "
                         "BShapeCounterV=\"0\" Auto=\"-1\"/></Simples></index>"}});
  QWidget& tab = *Pager().findChild<QWidget*>(QStringLiteral("tstemplate"));
  auto* types = foundation::Child<QComboBox>(tab, "cmbFilterTipo");
  EXPECT_EQ(types->currentText(), QStringLiteral("Simples")) << "the template's one type";
  EXPECT_EQ(foundation::Child<QComboBox>(tab, "cmbNumPages")->findText("2"), 1);
  QWidget& host = Window->ResourceTabs().Templates().PredefinedHost();
  EXPECT_NE(host.findChild<sources::TThumbnailView*>(), nullptr);
  sources::TFrameEntradaSingle& templates = Browser(TBrowserKind::Templates);
  ASSERT_EQ(templates.GetViewerCount(), 1);
  EXPECT_EQ(fs::path(templates.GetViewers()[0]->FileName()).stem(), "t2");
  EXPECT_TRUE(foundation::Child<QPushButton>(tab, "BAddPlant")->isEnabled()) << "a book";

  document.SetCurrentPageIndex(1);
  const size_t before = Frames(*document.GetCurrentPage()).size();
  DropFirst(document, templates);
  EXPECT_EQ(Frames(*document.GetCurrentPage()).size(), before + 2) << "the template's two frames";
}

TEST_F(ResourceTabContents, AUserTemplateSavedInTheTabIsDeletedAfterItsQuestion) {
  MakeWindow();
  album::TDocument& document = OpenAlbum();
  document.SetCurrentPage(1);
  QWidget& tab = *Pager().findChild<QWidget*>(QStringLiteral("tstemplate"));
  foundation::Child<QPushButton>(tab, "BAddPlant")->click();
  sources::TFrameEntradaSingle& mine = Browser(TBrowserKind::UserTemplates);
  ASSERT_EQ(mine.GetViewerCount(), 1);
  const fs::path thumbnail = mine.GetViewers()[0]->FileName();
  const fs::path package =
      thumbnail.parent_path().parent_path() / (thumbnail.stem().string() + ".nvb");
  ASSERT_TRUE(fs::exists(package));

  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
    mine.GetViewers()[0]->Delete();
    EXPECT_TRUE(Dialogs.ShownMessages.empty()) << "not while the viewer's click runs";
    Dialogs.AnswerMessage(answer);
    Timers.Advance(editor::TTemplatesPanel::kDeleteDelay);
    EXPECT_EQ(foundation::MessageTexts(Dialogs),
              QStringList{QString::fromUtf8(editor::TTemplatesPanel::kDeleteQuestion)});
    Dialogs.ShownMessages.clear();
    const bool kept = answer == QMessageBox::No;
    EXPECT_EQ(mine.GetViewerCount(), kept ? 1 : 0);
    EXPECT_EQ(fs::exists(package), kept);
    if (!kept) break;
  }
}

TEST_F(ResourceTabContents, TheOptionsTabShowsTheVariantsAndAPageCountChangeGoesThrough) {
  editor::TProductSelection product;
  for (const int pages : {4, 6}) {
    editor::TProductVariant variant;
    variant.Pages = pages;
    variant.Cover = "Dura";
    variant.Available = true;
    variant.Price = 100000 + pages;
    variant.Description = "Boda " + std::to_string(pages);
    variant.VisibleKinds = {false, true, true};
    product.Variants.push_back(variant);
  }
  product.Chosen = product.Variants[0];
  Facade.SetProduct(product);
  MakeWindow();
  album::TDocument& document = OpenAlbum();
  QWidget& tab = *Pager().findChild<QWidget*>(QStringLiteral("tsopciones"));
  EXPECT_EQ(Pager().tabText(Pager().indexOf(&tab)), QStringLiteral("Opciones del producto"));
  auto* pages = foundation::Child<QComboBox>(tab, "CBpag");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->currentText(), QStringLiteral("4"));
  EXPECT_EQ(foundation::Child<QLabel>(tab, "lbltapas")->text(), QStringLiteral("Dura"));
  EXPECT_EQ(document.GetEditablePageCount(), 4);

  // The program gives the facade its progress window after it made the editor window.
  editortest::TRecordingProgress later;
  Facade.SetProgressView(&later);
  pages->setCurrentIndex(pages->findText("6"));
  Facade.SetProgressView(&Progress);
  EXPECT_EQ(later.Title, "Espere") << "the page count change shows the program's progress";
  EXPECT_EQ(document.GetEditablePageCount(), 6);
  EXPECT_EQ(Facade.GetProduct().Chosen.Description, "Boda 6");
  EXPECT_TRUE(Window->windowTitle().endsWith(QStringLiteral("[Boda 6]")));
  EXPECT_TRUE(Dialogs.ShownMessages.empty()) << "more pages need no question";
}

TEST_F(ResourceTabContents, TheWindowsPicturesComeFromTheInstallationWhenTheirFilesExist) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present);
    if (present) {
      for (const auto& picture : editor::TWindowPictures::Pictures())
        Leave(editor::TWindowPictures::IconFolder() / picture.File, false);
      Leave(editor::TWindowPictures::HeaderFile(), false);
    }
    MakeWindow();
    OpenAlbum();
    QWidget& bar = *foundation::Child<QWidget>(*Window, "contBottom");
    EXPECT_EQ(foundation::Child<QPushButton>(bar, "btnnext")->icon().isNull(), !present);
    QWidget& toolbar = *foundation::Child<QWidget>(*Window, "tbMain");
    EXPECT_EQ(foundation::Child<QPushButton>(toolbar, "btnZoomin")->icon().isNull(), !present);
    EXPECT_EQ(foundation::Child<QPushButton>(toolbar, "Guardar")->icon().isNull(), !present);
    const int templates =
        Pager().indexOf(Pager().findChild<QWidget*>(QStringLiteral("tstemplate")));
    EXPECT_EQ(Pager().tabIcon(templates).isNull(), !present);
    EXPECT_EQ(foundation::Child<QAction>(*Window, "miGuardarComo")->icon().isNull(), !present);
    auto* shapeMenu = foundation::Child<QMenu>(*Window, "PUMDoc");
    EXPECT_EQ(foundation::Child<QAction>(*shapeMenu, "MAnclat")->icon().isNull(), !present);
    EXPECT_EQ(Pager().styleSheet().contains(QStringLiteral("derecha.png")), present);
    auto* header =
        Window->findChild<QLabel*>(QString::fromLatin1(editor::TWindowPictures::kHeaderName));
    EXPECT_EQ(header != nullptr && !header->pixmap().isNull(), present);
  }
}

}  // namespace
