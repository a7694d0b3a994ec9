// What the editor window's left tabs hold once an album is open: the templates and options
// panels, the collection frames over the installation's folders, the web photo tabs of the
// "/FACEBOOK" start and the window's pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <chrono>
#include <set>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/ui/colours/frame_select_color.h"
#include "editor/ui/resources/collection_tabs.h"
#include "editor/ui/resources/resource_tabs_panel.h"
#include "editor/ui/resources/templates_tab.h"
#include "editor/ui/resources/web_photo_tabs.h"
#include "editor/ui/window/form_doc_he2.h"
#include "editor/ui/window/window_pictures.h"
#include "editor_window_fixture.h"
#include "facade/facade_fixture.h"
#include "foundation/settings/settings.h"
#include "platform/manual_timer.h"
#include "platform/queued_dispatcher.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/drag_object2.h"
#include "sources/drag/viewer_drag_source.h"
#include "sources/map/wnd_google_maps_model.h"
#include "sources/sources_test_support.h"
#include "sources/ui/drag_button_view.h"
#include "sources/ui/frm_collection.h"
#include "sources/ui/thumbnail_view.h"
#include "sources/websearch/frm_picasa.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor::TBrowserKind;

// Adds a two-variant product to the editor window fixture. The tests share one order: put files,
// the product and settings in place, call MakeWindow, then OpenAlbum, and only then look up tabs
// and controls, since a loop that makes a new window has to fetch its widgets again.
class ResourceTabContents : public editortest::EditorWindowFixture {
 protected:
  // The product of two variants, of 4 and 6 pages, the first chosen.
  void OfferFourOrSixPages() {
    // Both variants share the cover and differ in pages, price and description, so a test can tell
    // which one is chosen. The loop gives "Boda 4" at 100004 and "Boda 6" at 100006.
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
    // Has to come after the loop, since Variants[0] does not exist before it. The 4-page variant
    // is therefore the one in force until a test changes the page count.
    product.Chosen = product.Variants[0];
    Facade.SetProduct(product);
  }
};

TEST_F(ResourceTabContents, TheWebPhotoTabsNeedExactlyFacebookAsTheFirstArgument) {
  // The cases separate the ways an argument can miss: other case, a longer word that starts the
  // same, and the right word in second place. The last case shows that arguments after the first
  // do no harm.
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
    // Naming an empty list "none" keeps front() from being called on an empty vector. Only the
    // first argument is shown, so the two cases that start with "/FACEBOOK" carry the same label
    // in a failure.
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
  // Stands in for showing the map window. It captures accepted by reference, so setting the
  // variable later changes the answer of the next click without installing a new callback.
  web.Snapshots().Execute = [&] { return accepted; };
  // Writes a real picture, because the viewer and the drop further down work from the file. Its 60
  // by 40 pixels are few enough to bring up the low resolution dialog when it covers the whole
  // cover.
  web.Snapshots().SaveSnapshot = [&](const fs::path& file) {
    sources::WritePicture(file, 60, 40);
    saved.push_back(file);
    return true;
  };
  auto* search = foundation::Child<QPushButton>(*Window, "BGoogleMaps");
  // The first click runs with accepted still false, which covers the Cancel path: neither the save
  // callback nor the list of map photos may be touched.
  search->click();
  EXPECT_TRUE(saved.empty()) << "a map window left with Cancel takes no picture";
  EXPECT_EQ(web.MapPhotos().GetViewerCount(), 0);

  accepted = true;
  search->click();
  // An ASSERT rather than an EXPECT, because the lines below index saved[0]. Exactly one file also
  // shows that the cancelled click left nothing to be saved later.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].parent_path(), editor::TMapSnapshots::Folder());
  EXPECT_EQ(saved[0].extension(), ".jpg");
  ASSERT_EQ(web.MapPhotos().GetViewerCount(), 1);
  EXPECT_EQ(web.MapPhotos().GetViewers()[0]->FileName(), saved[0].string());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no hourglass left behind";

  // On the cover's free space the photo becomes its background.
  document.SetCurrentPage(0);
  const album::TPage& cover = *document.GetCurrentPage();
  // A copy of the name, not a reference, since the drop is expected to change what the background
  // reports and the old value is needed for the comparison.
  const std::string before = cover.GetBackground(0)->FileName();
  // The answer must be in place before the drop, because the low resolution dialog comes up while
  // the drop is still running.
  Dialogs.AnswerDialog([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
  DropFirst(document, web.MapPhotos());
  EXPECT_NE(cover.GetBackground(0)->FileName(), before) << "the map is a photo on the page";
  EXPECT_EQ(Dialogs.ShownDialogs, std::vector<QString>{QStringLiteral("FormAlertLowRes")})
      << "a small map over the whole cover is warned of";
  EXPECT_TRUE(web.MapPhotos().GetViewers()[0]->Used());
}

// An installation without a map key or a photo feed says plainly that they are not available.
TEST_F(ResourceTabContents, WithoutAMapOrAFeedTheWebPhotoTabsSayTheyAreNotAvailable) {
  MakeWindow({"/FACEBOOK"});
  OpenAlbum();
  // The tab is brought to the front first because the button is pressed through ClickOn, whose
  // result is asserted. The snapshot test calls click() on the button itself, which works on a
  // hidden tab too.
  Pager().setCurrentWidget(Pager().findChild<QWidget*>(QStringLiteral("pggooglemaps")));
  Dialogs.AnswerMessage(QMessageBox::Ok);
  ASSERT_TRUE(ClickOn(*foundation::Child<QPushButton>(*Window, "BGoogleMaps")));
  Pager().setCurrentWidget(Pager().findChild<QWidget*>(QStringLiteral("pgPicasa")));
  foundation::Child<QLineEdit>(*Window, "EPicasaSearch")->setText(QStringLiteral("playa"));
  Dialogs.AnswerMessage(QMessageBox::Ok);
  ASSERT_TRUE(ClickOn(*foundation::Child<QPushButton>(*Window, "BPicasaSearch")));
  // The texts are compared as an ordered list, so this checks both that each button gave exactly
  // one message and that the map's came before the photo feed's.
  EXPECT_EQ(foundation::MessageTexts(Dialogs),
            (QStringList{QString::fromUtf8(sources::TWNDGoogleMapsModel::kUnavailable),
                         QString::fromUtf8(sources::TFrmPicasa::kUnavailable)}));
  for (const auto& message : Dialogs.ShownMessages)
    EXPECT_EQ(message.Type, foundation::TMsgDlgType::mtInformation);
  EXPECT_TRUE(Dialogs.ShownDialogs.empty()) << "no map window";
}

TEST_F(ResourceTabContents, TheCollectionFramesListTheInstallationsPicturesBesideTheirBrowsers) {
  const fs::path cliparts = packages::TNVT::GetClipartsDir();
  // The flag decides whether the picture carries the signature. "sol" and "luna" have it and must
  // be listed; "suelto" lies in the same folder without it and must stay out.
  Leave(cliparts / "sol.png", true);
  Leave(cliparts / "luna.png", true);
  Leave(cliparts / "suelto.png", false);
  Made.push_back(cliparts / "index.rec");
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch);
    // The list of opened pages grows from one pass to the next. Without clearing it, the batch
    // pass, which expects no page at all, would still see the page opened by the first pass.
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
    // Only visible viewers count, reduced to their names without folder or extension. The sort
    // below makes the check independent of the order in which the folder was read.
    for (const auto& viewer : Browser(TBrowserKind::Cliparts).GetViewers())
      if (viewer->Visible()) shown << QString::fromStdString(fs::path(viewer->FileName()).stem());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"luna", "sol"})) << "signed pictures only";
    // isVisibleTo asks whether the panel would show if its frame were shown, so the check holds
    // although the cliparts tab need not be the current one. The panel P is hidden for a batch
    // album.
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
    // The reference is taken before the frame is moved into the page, as the moved-from pointer
    // can no longer be used to reach the shape. The bounds are then set through it, giving two
    // frames side by side: 20 to 120 and 140 to 240.
    album::TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    added.SetDocBounds(left, 20, 100, 80);
  }
  // The page is saved as a template file first, and its bytes are packed into the album opened
  // below. The NewDocument call that follows starts the window on a fresh document instead of the
  // one that served to build the template.
  persist::TPersistManager::GetInstance().SaveTemplate(page, dir_ / "t2.nvb", false, false, true,
                                                       false, ".BMP", true, {".JPG", ".PNG"});
  NewDocument();
  MakeWindow();
  // The package and its index entry have to agree: BShapeCounterH="2" and BShapeCounterV="0"
  // describe the two frames saved above. That sum is what the page's filter offers as "2".
  album::TDocument& document =
      OpenAlbum(false, {{"plantilles/t2.nvb", testsupport::ReadFileBytes(dir_ / "t2.nvb")},
                        {"plantilles/index.xml",
                         "<index><Simples><item Filename=\"t2.nvb\" BShapeCounterH=\"2\" "
                         "BShapeCounterV=\"0\" Auto=\"-1\"/></Simples></index>"}});
  QWidget& tab = *Pager().findChild<QWidget*>(QStringLiteral("tstemplate"));
  auto* types = foundation::Child<QComboBox>(tab, "cmbFilterTipo");
  EXPECT_EQ(types->currentText(), QStringLiteral("Simples")) << "the template's one type";
  // findText gives the position of the entry, or -1 when it is absent. Position 1 means that "2"
  // is the second entry, with one other before it.
  EXPECT_EQ(foundation::Child<QComboBox>(tab, "cmbNumPages")->findText("2"), 1);
  QWidget& host = Window->ResourceTabs().Templates().PredefinedHost();
  EXPECT_NE(host.findChild<sources::TThumbnailView*>(), nullptr);
  sources::TFrameEntradaSingle& templates = Browser(TBrowserKind::Templates);
  ASSERT_EQ(templates.GetViewerCount(), 1);
  EXPECT_EQ(fs::path(templates.GetViewers()[0]->FileName()).stem(), "t2");
  EXPECT_TRUE(foundation::Child<QPushButton>(tab, "BAddPlant")->isEnabled()) << "a book";

  document.SetCurrentPageIndex(1);
  // Counted before the drop because the page may already hold frames of its own; the test then
  // checks the difference of two and not an absolute number.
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
  // The package lies one folder above its thumbnail and shares its stem: a thumbnail
  // dir/sub/name.png belongs to dir/name.nvb. The path is worked out now, since after the deletion
  // there is no viewer left to ask.
  const fs::path package =
      thumbnail.parent_path().parent_path() / (thumbnail.stem().string() + ".nvb");
  ASSERT_TRUE(fs::exists(package));

  // No has to come before Yes: the first pass must leave both the viewer and the package in place
  // for the second pass to delete.
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
    // Delete only starts the process. The question waits for a timer, so nothing may be shown yet,
    // and it appears once the manual clock has moved on by kDeleteDelay.
    mine.GetViewers()[0]->Delete();
    EXPECT_TRUE(Dialogs.ShownMessages.empty()) << "not while the viewer's click runs";
    Dialogs.AnswerMessage(answer);
    Timers.Advance(editor::TTemplatesPanel::kDeleteDelay);
    EXPECT_EQ(foundation::MessageTexts(Dialogs),
              QStringList{QString::fromUtf8(editor::TTemplatesPanel::kDeleteQuestion)});
    // Cleared so that the next pass again finds an empty list before the delay and exactly one
    // question after it.
    Dialogs.ShownMessages.clear();
    const bool kept = answer == QMessageBox::No;
    EXPECT_EQ(mine.GetViewerCount(), kept ? 1 : 0);
    EXPECT_EQ(fs::exists(package), kept);
    // After Yes the list is empty, so another pass would read GetViewers()[0] out of range. An
    // answer added behind Yes in the list would therefore not be run.
    if (!kept) break;
  }
}

// The trash icon of a template saved in this session takes a press like a loaded one's.
TEST_F(ResourceTabContents, APressOnASavedTemplatesTrashIconAsksToDeleteIt) {
  MakeWindow();
  album::TDocument& document = OpenAlbum();
  document.SetCurrentPage(1);
  Pager().setCurrentWidget(Pager().findChild<QWidget*>(QStringLiteral("tstemplate")));
  QWidget& tab = *Pager().findChild<QWidget*>(QStringLiteral("tstemplate"));
  foundation::Child<QPushButton>(tab, "BAddPlant")->click();
  ASSERT_TRUE(ClickOn(*foundation::Child<QRadioButton>(tab, "CBCategPlantMyplant")));
  sources::TFrameEntradaSingle& mine = Browser(TBrowserKind::UserTemplates);
  ASSERT_EQ(mine.GetViewerCount(), 1);
  const sources::TThumbnailViewer& saved = *mine.GetViewers()[0];
  auto& view = *Window->ResourceTabs().Templates().UserHost().findChild<sources::TThumbnailView*>();
  const platform::TPoint corner = saved.DeleteCorner();
  Dialogs.AnswerMessage(QMessageBox::No);
  // The corner is relative to the viewer, so the viewer's own position is added, and 3 pixels more
  // land the press inside the icon instead of on its edge. A viewer at (10, 20) with its corner at
  // (80, 5) is pressed at (93, 28). The event goes to the viewport, which receives a scroll area's
  // mouse input.
  ASSERT_TRUE(
      ClickAt(*view.viewport(), QPoint(saved.Left() + corner.X + 3, saved.Top() + corner.Y + 3)));
  Timers.Advance(editor::TTemplatesPanel::kDeleteDelay);
  EXPECT_EQ(foundation::MessageTexts(Dialogs),
            QStringList{QString::fromUtf8(editor::TTemplatesPanel::kDeleteQuestion)});
  EXPECT_EQ(mine.GetViewerCount(), 1) << "kept after No";
}

TEST_F(ResourceTabContents, TheOptionsTabShowsTheVariantsAndAPageCountChangeGoesThrough) {
  OfferFourOrSixPages();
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
  // Set after the window was made, so the title check below fails if the window keeps using the
  // progress view it found when it was built.
  Facade.SetProgressView(&later);
  pages->setCurrentIndex(pages->findText("6"));
  // The facade holds a pointer to a local of this test, so the fixture's own view is put back
  // before that local goes out of scope.
  Facade.SetProgressView(&Progress);
  EXPECT_EQ(later.Title, "Espere") << "the page count change shows the program's progress";
  EXPECT_EQ(document.GetEditablePageCount(), 6);
  EXPECT_EQ(Facade.GetProduct().Chosen.Description, "Boda 6");
  EXPECT_TRUE(Window->windowTitle().endsWith(QStringLiteral("[Boda 6]")));
  EXPECT_TRUE(Dialogs.ShownMessages.empty()) << "more pages need no question";
}

// The album grows under the progress window, which lets the window's messages run: meanwhile a
// click on the toolbar starts nothing, and the window takes commands again once it has grown.
TEST_F(ResourceTabContents, ThePageCountChangeKeepsTheWindowFromOtherCommandsUntilItEnds) {
  OfferFourOrSixPages();
  MakeWindow();
  album::TDocument& document = OpenAlbum();
  ASSERT_TRUE(Window->isEnabled());
  QWidget& order = *foundation::Child<QPushButton>(*Window, "Encargar");
  // What the user meets at "Encargar" each time the progress lets the messages run.
  struct TClickingProgress : editortest::TRecordingProgress {
    std::function<void()> Meanwhile;
    void ProcessMessages() override {
      // Meanwhile runs only while the progress window is up, so what it records belongs to the
      // page count change and not to calls before or after it.
      if (Shown) Meanwhile();
    }
  } progress;
  std::vector<std::string> met;
  progress.Meanwhile = [&] {
    // The dialog count before the click is the reference: if it has grown afterwards, the click
    // got through. The recorded text is plain "disabled" only when the button was off and no
    // dialog came, which is what the loop at the end demands.
    const size_t dialogs = Dialogs.ShownDialogs.size();
    const bool enabled = order.isEnabled();
    ClickOn(order);
    met.push_back(std::string(enabled ? "enabled" : "disabled") +
                  (Dialogs.ShownDialogs.size() == dialogs ? "" : ", a dialog came"));
  };
  Facade.SetProgressView(&progress);
  QWidget& tab = *Pager().findChild<QWidget*>(QStringLiteral("tsopciones"));
  auto* pages = foundation::Child<QComboBox>(tab, "CBpag");
  pages->setCurrentIndex(pages->findText("6"));
  Facade.SetProgressView(&Progress);
  ASSERT_EQ(document.GetEditablePageCount(), 6);
  // Without this check an empty list would let the loop below pass without having tested anything.
  ASSERT_FALSE(met.empty()) << "the progress let the messages run";
  for (const std::string& once : met) EXPECT_EQ(once, "disabled");
  EXPECT_FALSE(progress.Shown);
  EXPECT_TRUE(Window->isEnabled()) << "the window takes commands again";
  EXPECT_TRUE(order.isEnabled());
}

TEST_F(ResourceTabContents, TheWindowsPicturesComeFromTheInstallationWhenTheirFilesExist) {
  // The pass without files has to run first, since the second pass puts them into the
  // installation. Each pass makes its window after that step, so the window is built with the
  // files already in their final state.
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
    // With the files, the label must exist and hold a picture. Without them, either a missing
    // label or an empty one is accepted.
    EXPECT_EQ(header != nullptr && !header->pixmap().isNull(), present);
  }
}

// With the installation's pictures the page buttons are pictures with their names as hints,
// and the editor shown takes the screen, every panel inside it.
TEST_F(ResourceTabContents, WithItsPicturesTheEditorFitsTheScreen) {
  for (const auto& picture : editor::TWindowPictures::Pictures())
    Leave(editor::TWindowPictures::IconFolder() / picture.File, false);
  MakeWindow();
  OpenAlbum();
  // Lets pending resize and layout events run, so that the geometry measured below is the settled
  // one.
  QCoreApplication::processEvents();
  const QRect screen = Window->screen()->availableGeometry();
  EXPECT_EQ(Window->frameGeometry(), screen) << "the whole screen";
  QWidget& bar = *foundation::Child<QWidget>(*Window, "contBottom");
  auto* next = foundation::Child<QPushButton>(bar, "btnnext");
  EXPECT_TRUE(next->text().isEmpty());
  EXPECT_EQ(next->toolTip(), QStringLiteral("Página siguiente"));
  auto& splitter = *Window->findChild<QSplitter*>();
  // A panel's geometry is given in its parent's coordinates, so it is shifted by the parent's
  // place in the window before the comparison. With the splitter at (0, 60), a panel at (300, 0)
  // is checked at (300, 60). Hidden panels are skipped, as they take no room.
  for (int i = 0; i < splitter.count(); ++i)
    if (splitter.widget(i)->isVisible())
      EXPECT_TRUE(Window->rect().contains(splitter.widget(i)->geometry().translated(
          splitter.widget(i)->parentWidget()->mapTo(&*Window, QPoint(0, 0)))))
          << splitter.widget(i)->objectName().toStdString();
}

// The tabs follow the page: the covers on the cover, the page templates and the backgrounds
// elsewhere; the toolbox offers a picture box on a book's inner pages, or, from template
// version 3 on, where the album's layout is not fixed; a hidden active tab gives way.
TEST_F(ResourceTabContents, TheTabsAndThePictureBoxFollowThePage) {
  albumtest::AddPages(Document(), {"P"});
  persist::TPersistManager::GetInstance().SaveTemplate(*Document().GetPage(0), dir_ / "t.nvb",
                                                       false, false, true, false, ".BMP", true,
                                                       {".JPG", ".PNG"});
  NewDocument();
  const std::string package = testsupport::ReadFileBytes(dir_ / "t.nvb");
  sources::WritePicture(dir_ / "azul.png", 40, 30);
  MakeWindow();
  album::TDocument& album =
      OpenAlbum(false, {{"plantilles/t.nvb", package},
                        {"tapes/1.nvb", package},
                        {"fondos/low/azul.png", testsupport::ReadFileBytes(dir_ / "azul.png")}});
  QWidget& covers = *Pager().findChild<QWidget*>(QStringLiteral("tstapes"));
  QWidget& templates = *Pager().findChild<QWidget*>(QStringLiteral("tstemplate"));
  QWidget& backgrounds = *Pager().findChild<QWidget*>(QStringLiteral("tsfondos"));
  QWidget& toolbox = *Pager().findChild<QWidget*>(QStringLiteral("tsNewtextosImas"));
  QWidget& pictureBox = *foundation::Child<QWidget>(toolbox, "PIma");
  QWidget& colours = *Pager().findChild<editor::TFrameSelectColor*>();
  // The index is looked up on every call, so the helper stays right whatever page is current, and
  // it reports the tab's own visibility rather than whether its contents are in front.
  const auto shown = [&](QWidget& tab) { return Pager().isTabVisible(Pager().indexOf(&tab)); };
  const auto caption = [&] { return Pager().tabText(Pager().indexOf(&toolbox)); };

  ASSERT_EQ(album.GetCurrentPageIndex(), 0);
  EXPECT_TRUE(shown(covers));
  EXPECT_FALSE(shown(templates));
  EXPECT_FALSE(shown(backgrounds));
  EXPECT_EQ(Pager().currentWidget(), &covers);
  EXPECT_FALSE(pictureBox.isVisibleTo(&toolbox)) << "not on the cover";
  EXPECT_EQ(caption(), QStringLiteral("Nuevos textos"));

  ASSERT_TRUE(ClickOn(*foundation::Child<QPushButton>(*Window, "btnnext")));
  EXPECT_FALSE(shown(covers));
  EXPECT_TRUE(shown(templates));
  EXPECT_TRUE(shown(backgrounds));
  EXPECT_TRUE(colours.isVisibleTo(&backgrounds));
  EXPECT_EQ(Pager().currentWidget(), &templates) << "the covers' tab gave way";
  EXPECT_TRUE(pictureBox.isVisibleTo(&toolbox));
  EXPECT_EQ(caption(), QStringLiteral("Nuevos textos y casillas"));

  // Both settings are changed while an inner page is current, and each change is followed by a
  // page change before the box is checked, as the tabs follow the page.
  album.SetTemplateVersion(3);
  album.SetFixedBitmapShapes(true);
  ASSERT_TRUE(ClickOn(*foundation::Child<QPushButton>(*Window, "btnnext")));
  EXPECT_FALSE(pictureBox.isVisibleTo(&toolbox)) << "a fixed layout takes no new boxes";
  EXPECT_EQ(caption(), QStringLiteral("Nuevos textos"));
  album.SetFixedBitmapShapes(false);
  // Back on the first page, where the box was hidden at the start. It shows now, which proves that
  // from version 3 on the kind of page no longer counts.
  ASSERT_TRUE(ClickOn(*foundation::Child<QPushButton>(*Window, "btnprimera")));
  EXPECT_TRUE(pictureBox.isVisibleTo(&toolbox)) << "version 3 asks the layout alone";
}

// The resources show as pictures without their file names; a portrait frame turns to its cell.
TEST_F(ResourceTabContents, ResourcesShowWithoutNamesAndFramesTurnToTheirCells) {
  const fs::path frame = packages::TNVT::GetFramesDir() / "alto.png";
  MakeFolder(frame.parent_path());
  // The 30 by 60 size makes the frame a portrait one, which the turn checked at the end depends
  // on. The signature marker is appended to the finished file, so the picture has to be written
  // first; writing it again would lose the marker.
  sources::WritePicture(frame, 30, 60);
  testsupport::WriteFileBytes(
      frame, testsupport::ReadFileBytes(frame) + foundation::PictureSignatureMarker());
  Made.push_back(frame);
  Leave(packages::TNVT::GetClipartsDir() / "sol.png", true);
  MakeWindow();
  OpenAlbum();
  for (const TBrowserKind kind : {TBrowserKind::Frames, TBrowserKind::Cliparts}) {
    sources::TThumbnailViewer& viewer = *Browser(kind).GetViewers().at(0);
    EXPECT_FALSE(viewer.ShowCaption()) << viewer.FileName();
    EXPECT_TRUE(viewer.CaptionRect().IsEmpty()) << viewer.FileName();
  }
  sources::TThumbnailViewer& turned = *Browser(TBrowserKind::Frames).GetViewers().at(0);
  // Painting comes before the size check because the test expects the turned picture once the
  // viewer has been drawn. Wider than high means that the portrait source was turned.
  turned.Paint();
  EXPECT_GT(turned.SourceWidth(), turned.SourceHeight()) << "a quarter turn round";
}

// Each toolbox button shows its kind's picture, none a plain face.
TEST_F(ResourceTabContents, TheToolboxButtonsShowTheirKindsPictures) {
  MakeWindow();
  OpenAlbum();
  QWidget& toolbox = *Pager().findChild<QWidget*>(QStringLiteral("tsNewtextosImas"));
  Pager().setCurrentWidget(&toolbox);
  const QList<sources::TDragButtonView*> buttons =
      toolbox.findChildren<sources::TDragButtonView*>();
  ASSERT_EQ(buttons.size(), 4);
  std::vector<QImage> shown;
  for (sources::TDragButtonView* button : buttons) {
    const QImage image = button->grab().toImage();
    // Collects the distinct colours of the whole button. A plain face with its border and shading
    // would need only a few, so more than four is taken as proof of a picture.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << "a picture, not a plain face";
    // Each picture is compared with those gathered before it, so the four buttons give 0 + 1 + 2 +
    // 3 = 6 comparisons and every pair is covered once.
    for (const QImage& other : shown) EXPECT_NE(image, other) << "each kind its own";
    shown.push_back(image);
  }
}

// The property editor fills the panel "Edición".
TEST_F(ResourceTabContents, ThePropertyEditorFillsItsPanel) {
  MakeWindow();
  OpenAlbum();
  QWidget& panel = *Window->findChild<QWidget*>(QString::fromUtf8("Edición"));
  QWidget* editor = foundation::Child<QWidget>(panel, "TFrameBitmapHE");
  ASSERT_NE(panel.layout(), nullptr);
  // indexOf gives -1 for a widget the layout does not manage. Being a child of the panel is not
  // enough here: only a widget in the layout is resized along with it.
  EXPECT_GE(panel.layout()->indexOf(editor), 0);
}

}  // namespace
