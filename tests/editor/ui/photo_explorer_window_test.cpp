// The photo explorer of the editor window ("Mis fotos"): the customer's own photos come from a
// folder chosen with "Buscar mis imágenes" and are dragged onto the pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDrag>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>

#include "album/shapes/background.h"
#include "editor_window_fixture.h"
#include "foundation/settings/app_folders.h"
#include "foundation/util/worker_pool.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/ui/drag_payload.h"
#include "sources/ui/frame_explorer_imas2_view.h"
#include "sources/ui/thumbnail_view.h"

namespace {

namespace fs = std::filesystem;

class PhotoExplorerWindow : public editortest::EditorWindowFixture {
 protected:
  // Photos of the customer in a folder of the test.
  fs::path Photos(const std::string& name, int count) {
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i)
      sources::WritePicture(folder / ("foto" + std::to_string(i) + ".jpg"), 60 + i, 40);
    return folder;
  }
  sources::TFrameExplorerImas2View& ExplorerView() {
    return *Window->findChild<sources::TFrameExplorerImas2View*>();
  }
  sources::TFrameEntradaSingle& Explorer() {
    return Window->ResourceTabs().Explorer().FrameEntradaSingle1();
  }
  // The explorer on screen, in its tab when it has one.
  void ShowExplorer() {
    for (int i = 0; i < Pager().count(); ++i)
      if (Pager().widget(i)->isAncestorOf(&ExplorerView())) Pager().setCurrentIndex(i);
  }
  // The picker's answer: the folder chosen in its tree, then "Aceptar".
  void ChooseInPicker(const fs::path& folder) {
    Dialogs.AnswerDialog([this, folder](QDialog& picker) {
      auto& tree = *foundation::Child<QTreeView>(picker, "DTV");
      auto& folders = static_cast<QFileSystemModel&>(*tree.model());
      tree.setCurrentIndex(folders.index(QString::fromStdString(folder.string())));
      EXPECT_TRUE(ClickOn(*foundation::Child<QPushButton>(picker, "btnsend")));
      return picker.result();
    });
  }
  // A folder of photos of one colour, big enough that their decodes take a while.
  fs::path ColouredPhotos(const std::string& name, int count, platform::TColor32 colour) {
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i)
      sources::WritePicture(folder / ("foto" + std::to_string(i) + ".jpg"), 1600, 1200, colour);
    return folder;
  }
  // The editor with the explorer on screen in its first-start place.
  void OpenTheExplorer() {
    fs::remove(sources::TFrameExplorerImas2::DefaultSetup().SettingsFile);
    MakeWindow();
    OpenAlbum();
    ShowExplorer();
  }
  // Chooses the folder with "Buscar mis imágenes" and paints the browser once.
  QImage ChooseAndPaint(const fs::path& folder) {
    ChooseInPicker(folder);
    EXPECT_TRUE(ClickOn(*ExplorerView().BSeldir2));
    return ExplorerView().FrameEntradaSingle1->grab().toImage();
  }
  // The middle of a viewer's picture area in the browser's picture.
  QPoint PictureMiddle(const sources::TThumbnailViewer& viewer) {
    const sources::TThumbnailBox& box = Explorer().SB();
    return QPoint(viewer.Left() + viewer.Width() / 2 - box.ScrollX(),
                  viewer.Top() + (viewer.Height() - 16) / 2 - box.ScrollY());
  }
  // The viewers whose whole cells show.
  std::vector<const sources::TThumbnailViewer*> OnScreen() {
    const QRect shows = ExplorerView().FrameEntradaSingle1->viewport()->rect();
    std::vector<const sources::TThumbnailViewer*> shown;
    for (const auto& viewer : Explorer().GetViewers())
      if (viewer->OnScreen() &&
          shows.contains(QRect(viewer->Left(), viewer->Top() - Explorer().SB().ScrollY(),
                               viewer->Width(), viewer->Height())))
        shown.push_back(viewer.get());
    return shown;
  }
  // Until the pictures of the cells on screen have come, the window's events running meanwhile.
  bool AwaitPictures() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      QCoreApplication::processEvents();
      Dispatcher.ProcessPending();
      const auto shown = OnScreen();
      if (!shown.empty() && std::none_of(shown.begin(), shown.end(),
                                         [](auto* viewer) { return viewer->NeedsDecode(); }))
        return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      Dispatcher.WaitForCalls(std::chrono::milliseconds(20));
    }
  }
  static bool Reddish(const QColor& c) { return c.red() > 150 && c.green() < 100; }
  static bool Greenish(const QColor& c) { return c.green() > 150 && c.red() < 100; }

  // The explorer's photos that show, by file name.
  QStringList ShownPhotos() {
    QStringList shown;
    for (const auto& viewer : Explorer().GetViewers())
      if (viewer->Visible())
        shown << QString::fromStdString(fs::path(viewer->FileName()).filename());
    return shown;
  }
};

TEST_F(PhotoExplorerWindow, BuscarMisImagenesLoadsTheChosenFolderAndItsPhotosDropOnThePage) {
  const fs::path folder = Photos("viaje", 3);
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  ShowExplorer();
  ChooseInPicker(folder);
  ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  EXPECT_EQ(Dialogs.ShownDialogs, std::vector<QString>{QStringLiteral("TFrmSelectCarpeta")});
  EXPECT_EQ(ShownPhotos(), (QStringList{"foto0.jpg", "foto1.jpg", "foto2.jpg"}));
  EXPECT_EQ(album.PhotoFolder(), folder.string()) << "kept with the project";
  EXPECT_TRUE(ExplorerView().LPath->text().endsWith(QStringLiteral("viaje")))
      << ExplorerView().LPath->text().toStdString();

  // The first photo onto the cover's free space becomes its picture, and is taken back.
  album::TPage& cover = *album.GetCurrentPage();
  auto& photo = dynamic_cast<sources::TDragObject2&>(*Explorer().GetViewers().at(0));
  sources::TViewerDragSource source({&photo});
  const sources::TDragPayload payload(source);
  const std::unique_ptr<QMimeData> data = payload.MimeData();
  // A photo of so few pixels over the whole cover: the editor warns of its resolution.
  Dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
  ASSERT_TRUE(DropAt(*data, cover.DocWidth() / 5, cover.DocHeight() / 5));
  EXPECT_EQ(Dialogs.ShownDialogs.back(), QStringLiteral("FormAlertLowRes"));
  EXPECT_FALSE(cover.GetBackground(0)->FileName().empty());
  EXPECT_TRUE(photo.Used());
  ASSERT_TRUE(ClickOn(*foundation::Child<QPushButton>(*Window, "btnUndo")));
  EXPECT_TRUE(cover.GetBackground(0)->FileName().empty());
}

TEST_F(PhotoExplorerWindow, ACancelledPickerLoadsNothing) {
  const fs::path folder = Photos("viaje", 2);
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  ShowExplorer();
  const std::string shown = album.PhotoFolder();
  const int viewers = Explorer().GetViewerCount();
  Dialogs.AnswerDialog([&](QDialog& picker) {
    auto& tree = *foundation::Child<QTreeView>(picker, "DTV");
    auto& folders = static_cast<QFileSystemModel&>(*tree.model());
    tree.setCurrentIndex(folders.index(QString::fromStdString(folder.string())));
    EXPECT_TRUE(ClickOn(*foundation::Child<QPushButton>(picker, "btncancel")));
    return picker.result();
  });
  ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  EXPECT_EQ(Dialogs.ShownDialogs.size(), 1u);
  EXPECT_EQ(Explorer().GetViewerCount(), viewers);
  EXPECT_EQ(album.PhotoFolder(), shown);
}

// Beside the page and in its tab, each control of the explorer's panel shows whole, the panel
// keeps to the top, and the thumbnails fit the browser's width.
TEST_F(PhotoExplorerWindow, ThePanelsControlsAndTheThumbnailsFitInBothPlaces) {
  const fs::path folder = Photos("viaje", 7);
  MakeWindow();
  OpenAlbum();
  // Room for the panels to grow.
  Window->resize(1600, 900);
  for (const char* place : {"Enverticalsiemprevisible1", "Enpestaasinferiores1"}) {
    SCOPED_TRACE(place);
    foundation::Child<QAction>(*Window, place)->trigger();
    ShowExplorer();
    ChooseInPicker(folder);
    ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
    QCoreApplication::processEvents();
    sources::TFrameExplorerImas2View& explorer = ExplorerView();
    const QRect panel(QPoint(0, 0), explorer.P->size());
    EXPECT_EQ(explorer.P->y(), 0) << "at the top";
    for (QWidget* control :
         explorer.P->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(panel.contains(control->geometry())) << control->objectName().toStdString();
      EXPECT_TRUE(explorer.rect().contains(control->geometry().translated(explorer.P->pos())))
          << control->objectName().toStdString();
    }
    for (QPushButton* button : {explorer.BSeldir2, explorer.BZoomMes, explorer.BZoomMenys})
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 2)
          << button->objectName().toStdString() << " shows its whole text";
    EXPECT_LE(explorer.CBShowNames->x() + explorer.CBShowNames->sizeHint().width(),
              explorer.P->width());
    // No control is squeezed below the least size it needs to show itself.
    for (QWidget* control :
         explorer.P->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!control->isVisible()) continue;
      const QSize least = control->minimumSizeHint();
      EXPECT_GE(control->width(), least.width()) << control->objectName().toStdString();
      EXPECT_GE(control->height(), least.height()) << control->objectName().toStdString();
    }
    EXPECT_FALSE(explorer.LPath->text().isEmpty());
    const QWidget& browser = *explorer.FrameEntradaSingle1->viewport();
    ASSERT_EQ(ShownPhotos().size(), 7);
    // The panel beside the page, or the pager with the tab, made wider by the user, the
    // thumbnails laid out again by a zoom there and back, then made narrower again.
    auto& splitter = *Window->findChild<QSplitter*>();
    const auto widen = [&](int by) {
      QList<int> sizes = splitter.sizes();
      for (int i = 0; i < splitter.count(); ++i)
        if (splitter.widget(i)->isAncestorOf(&explorer)) sizes[i] += by;
      splitter.setSizes(sizes);
      QCoreApplication::processEvents();
    };
    widen(300);
    ASSERT_TRUE(ClickOn(*explorer.BZoomMes));
    ASSERT_TRUE(ClickOn(*explorer.BZoomMenys));
    ASSERT_EQ(Explorer().GetViewers()[1]->Top(), Explorer().GetViewers()[0]->Top()) << "a row";
    widen(-300);
    for (const auto& viewer : Explorer().GetViewers())
      EXPECT_LE(viewer->Left() + viewer->Width(), browser.width()) << viewer->FileName();
  }
}

// A photo of the chosen folder starts a drag under the left button, as a loaded folder's do.
TEST_F(PhotoExplorerWindow, APhotoOfTheChosenFolderStartsADrag) {
  const fs::path folder = Photos("viaje", 2);
  MakeWindow();
  OpenAlbum();
  ShowExplorer();
  ChooseInPicker(folder);
  ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  ASSERT_EQ(ShownPhotos().size(), 2);
  sources::TThumbnailView& view = *ExplorerView().FrameEntradaSingle1;
  const sources::TThumbnailViewer& photo = *Explorer().GetViewers().at(0);
  const QPoint middle(photo.Left() + photo.Width() / 2, photo.Top() + photo.Height() / 2);
  ASSERT_TRUE(ClickAt(*view.viewport(), middle));
  EXPECT_EQ(view.findChildren<QDrag*>().size(), 1) << "the photo was dragged";
}

// A picker folder that is gone: a new album shows the desktop's photos.
TEST_F(PhotoExplorerWindow, ANewAlbumShowsTheDesktopsPhotosWhenThePickersFolderIsGone) {
  const fs::path desktop =
      foundation::TAppFolders::GetSpecialFolderPath(foundation::sfDesktopDirectory);
  fs::create_directories(desktop);
  for (int i = 0; i < 9; ++i) {
    sources::WritePicture(desktop / ("escritorio" + std::to_string(i) + ".jpg"), 50, 40);
    Made.push_back(desktop / ("escritorio" + std::to_string(i) + ".jpg"));
  }
  const fs::path gone = Photos("borrada", 0);
  sources::TFrmSelectCarpeta::GetInstance().SetFolder(gone);
  fs::remove_all(gone);
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  EXPECT_TRUE(
      Dispatcher.ProcessUntil([&] { return ShownPhotos().size() == 9; }, std::chrono::seconds(20)))
      << ShownPhotos().join(", ").toStdString();
  EXPECT_EQ(album.PhotoFolder(), desktop.string());
  EXPECT_TRUE(ExplorerView().LPath->text().endsWith(QString::fromStdString(desktop.filename())))
      << ExplorerView().LPath->text().toStdString();
}

// The folder chosen for an album comes back with the saved project, wherever the picker is.
TEST_F(PhotoExplorerWindow, ASavedProjectReopensOnItsPhotoFolder) {
  const fs::path folder = Photos("fiesta", 2);
  const fs::path other = Photos("otra", 1);
  MakeWindow();
  OpenAlbum();
  ShowExplorer();
  ChooseInPicker(folder);
  ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  const fs::path project = dir_ / "viaje.nvc2";
  Dialogs.AnswerDialog([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(project.string()));
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(ClickOn(*foundation::Child<QPushButton>(*Window, "Guardar")));
  ASSERT_TRUE(fs::exists(project));
  Window->Model().CloseDocument();

  sources::TFrmSelectCarpeta::GetInstance().SetFolder(other);
  editor::TLoadRequest request;
  request.Kind = editor::TLoadKind::SavedProject;
  request.File = project;
  Window->Model().SetRequest(request);
  Window->Model().OpenProject(false, dir_.path());
  ASSERT_NE(Facade.GetDocument(), nullptr);
  EXPECT_TRUE(
      Dispatcher.ProcessUntil([&] { return ShownPhotos().size() == 2; }, std::chrono::seconds(20)))
      << ShownPhotos().join(", ").toStdString();
  EXPECT_EQ(sources::TFrmSelectCarpeta::GetInstance().GetFolder(), folder.string());
  EXPECT_EQ(Facade.GetDocument()->PhotoFolder(), folder.string());
}

// A first start places the explorer beside the page; a restarted editor shows it as the user
// left it: its place, its zoom, its names and its folder.
TEST_F(PhotoExplorerWindow, ARestartedEditorShowsTheExplorerAsItWasLeft) {
  const fs::path settings = sources::TFrameExplorerImas2::DefaultSetup().SettingsFile;
  fs::remove(settings);
  const fs::path folder = Photos("vacaciones", 2);
  MakeWindow();
  OpenAlbum();
  QWidget& side = *foundation::Child<QWidget>(*Window, "Pfotos");
  QWidget& tab = *Pager().findChild<QWidget*>(QStringLiteral("tabimages"));
  EXPECT_TRUE(side.isVisible());
  EXPECT_TRUE(side.isAncestorOf(&ExplorerView())) << "the default layout is beside the page";
  EXPECT_FALSE(Pager().isTabVisible(Pager().indexOf(&tab)));
  foundation::Child<QAction>(*Window, "Enpestaasinferiores1")->trigger();
  ShowExplorer();
  ASSERT_TRUE(tab.isAncestorOf(&ExplorerView()));
  ChooseInPicker(folder);
  ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  ASSERT_TRUE(ClickOn(*ExplorerView().BZoomMes));
  ASSERT_TRUE(ClickOn(*ExplorerView().BZoomMes));
  ASSERT_TRUE(ClickOn(*ExplorerView().CBShowNames));
  Window.reset();
  EXPECT_TRUE(fs::exists(settings)) << "written when the editor went";

  sources::TFrmSelectCarpeta::GetInstance().SetFolder(dir_.path());
  MakeWindow();
  OpenAlbum();
  QWidget& again = *Pager().findChild<QWidget*>(QStringLiteral("tabimages"));
  EXPECT_TRUE(again.isAncestorOf(&ExplorerView())) << "in the bottom tab";
  EXPECT_TRUE(Pager().isTabVisible(Pager().indexOf(&again)));
  EXPECT_FALSE(foundation::Child<QWidget>(*Window, "Pfotos")->isVisible());
  EXPECT_EQ(Explorer().Zoom(), 3);
  EXPECT_FALSE(ExplorerView().CBShowNames->isChecked());
  EXPECT_FALSE(Window->ResourceTabs().Explorer().ShowNames());
  EXPECT_EQ(sources::TFrmSelectCarpeta::GetInstance().GetFolder(), folder.string());
}

// A chosen folder shows its cells at once, framed and named, and each cell fills in with its
// photo when the workers have decoded it; the window is never held up by the decoding.
TEST_F(PhotoExplorerWindow, TheCellsShowAtOnceAndTheirPhotosFollow) {
  const fs::path folder = ColouredPhotos("viaje", 12, 0xFF00D000);
  OpenTheExplorer();
  const QImage first = ChooseAndPaint(folder);
  const auto shown = OnScreen();
  ASSERT_FALSE(shown.empty());
  for (const sources::TThumbnailViewer* viewer : shown) {
    const QPoint corner(viewer->Left() + 1, viewer->Top() + 1 - Explorer().SB().ScrollY());
    EXPECT_EQ(first.pixelColor(corner), QColor(Qt::black)) << "framed: " << viewer->FileName();
    EXPECT_EQ(first.pixelColor(PictureMiddle(*viewer)), QColor(Qt::white))
        << "no picture yet: " << viewer->FileName();
  }
  ASSERT_TRUE(AwaitPictures());
  const QImage filled = ExplorerView().FrameEntradaSingle1->grab().toImage();
  for (const sources::TThumbnailViewer* viewer : OnScreen())
    EXPECT_TRUE(Greenish(filled.pixelColor(PictureMiddle(*viewer)))) << viewer->FileName();
}

// Another folder chosen while the first one's photos are still being decoded: the browser shows
// the new folder's photos alone, whatever the workers were doing.
TEST_F(PhotoExplorerWindow, AnotherFolderChosenMidLoadShowsOnlyItsOwnPhotos) {
  const fs::path red = ColouredPhotos("rojas", 40, 0xFFE00000);
  const fs::path green = ColouredPhotos("verdes", 6, 0xFF00D000);
  OpenTheExplorer();
  ChooseAndPaint(red);
  Dispatcher.ProcessPending();  // some of the first folder's photos may have come
  ChooseAndPaint(green);
  ASSERT_TRUE(AwaitPictures());
  foundation::TWorkerPool::Shared().Wait();
  Dispatcher.ProcessPending();  // what the workers still had of the first folder
  for (const auto& viewer : Explorer().GetViewers())
    EXPECT_EQ(fs::path(viewer->FileName()).parent_path(), green);
  const QImage shot = ExplorerView().FrameEntradaSingle1->grab().toImage();
  for (const sources::TThumbnailViewer* viewer : OnScreen())
    EXPECT_TRUE(Greenish(shot.pixelColor(PictureMiddle(*viewer)))) << viewer->FileName();
  int red_pixels = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) red_pixels += Reddish(shot.pixelColor(x, y));
  EXPECT_EQ(red_pixels, 0);
}

// The editor closed while the photos of a big folder are being decoded: the pictures that come
// afterwards find no viewer and are dropped.
TEST_F(PhotoExplorerWindow, ClosingTheEditorWhilePhotosAreDecodedIsSafe) {
  const fs::path folder = ColouredPhotos("muchas", 40, 0xFF00D000);
  OpenTheExplorer();
  ChooseAndPaint(folder);
  Dispatcher.ProcessPending();
  Window.reset();
  foundation::TWorkerPool::Shared().Wait();
  Dispatcher.ProcessPending();
  OpenTheExplorer();  // and the editor works on
  ChooseAndPaint(folder);
  EXPECT_TRUE(AwaitPictures());
}

}  // namespace
