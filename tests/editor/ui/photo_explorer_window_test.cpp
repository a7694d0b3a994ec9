// The photo explorer of the editor window ("Mis fotos"): the customer's own photos come from a
// folder chosen with "Buscar mis imágenes" and are dragged onto the pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <future>
#include <thread>

#include "album/shapes/background.h"
#include "editor/ui/window/form_alert_low_res.h"
#include "editor_window_fixture.h"
#include "foundation/settings/app_folders.h"
#include "foundation/util/worker_pool.h"
#include "pointer_input.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/picker/frm_select_carpeta.h"
#include "sources/ui/drag_payload.h"
#include "sources/ui/frame_explorer_imas2_view.h"
#include "sources/ui/sel_carpeta_tiles.h"
#include "sources/ui/thumbnail_view.h"

namespace {

namespace fs = std::filesystem;

// The parts of a widget painted since the last Clear.
class TPaintedParts : public QObject {
 public:
  explicit TPaintedParts(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion Painted;
};

// Holds each worker of the shared pool until the holder goes, so that what is asked meanwhile
// waits.
class THeldWorkers {
 public:
  THeldWorkers() {
    foundation::TWorkerPool& pool = foundation::TWorkerPool::Shared();
    pool.Wait();
    const std::shared_future<void> held = FReleased.get_future().share();
    for (unsigned i = 0; i < pool.Workers(); ++i) pool.Post([held](unsigned) { held.wait(); });
  }
  ~THeldWorkers() { Release(); }
  void Release() {
    if (FHeld) FReleased.set_value();
    FHeld = false;
  }

 private:
  std::promise<void> FReleased;
  bool FHeld = true;
};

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
  static void SelectInTree(QDialog& picker, const fs::path& folder) {
    auto& tree = *foundation::Child<QTreeView>(picker, "DTV");
    auto& folders = static_cast<QFileSystemModel&>(*tree.model());
    tree.setCurrentIndex(folders.index(QString::fromStdString(folder.string())));
  }
  // The picker's answer: the folder chosen in its tree, then "Aceptar".
  void ChooseInPicker(const fs::path& folder) {
    Dialogs.AnswerDialog([this, folder](QDialog& picker) {
      SelectInTree(picker, folder);
      EXPECT_TRUE(ClickOn(*foundation::Child<QPushButton>(picker, "btnsend")));
      return picker.result();
    });
  }
  // Opens the picker with "Buscar mis imágenes", does what in it and closes it with "Cancelar".
  void InThePicker(const std::function<void(QDialog& picker)>& what) {
    Dialogs.AnswerDialog([this, what](QDialog& picker) {
      what(picker);
      EXPECT_TRUE(ClickOn(*foundation::Child<QPushButton>(picker, "btncancel")));
      return picker.result();
    });
    EXPECT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  }
  static sources::TSelCarpetaTiles& Tiles(QDialog& picker) {
    return *picker.findChild<sources::TSelCarpetaTiles*>();
  }
  static QWidget& TileBox(QDialog& picker) {
    return *foundation::Child<QScrollArea>(picker, "SBImas")->viewport();
  }
  // Where a tile shows in the picker's scroll box.
  static QRect TileInBox(QDialog& picker, const sources::TButImaSelCarpeta& tile) {
    const auto& tiles = sources::TFrmSelectCarpeta::GetInstance().Tiles();
    size_t index = 0;
    while (index < tiles.size() && tiles[index].get() != &tile) ++index;
    const platform::TPoint at =
        sources::TFrmSelectCarpeta::GetInstance().TilePlacement(index, 0, false);
    return QRect(at.X, at.Y, sources::TButImaSelCarpeta::kWidth,
                 sources::TButImaSelCarpeta::kHeight)
        .translated(Tiles(picker).pos());
  }
  static QPoint BoxMiddle(const QRect& tile) {
    return tile.topLeft() + QPoint(sources::TButImaSelCarpeta::kBoxOrigin.X +
                                       sources::TButImaSelCarpeta::kBoxWidth / 2,
                                   sources::TButImaSelCarpeta::kBoxOrigin.Y +
                                       sources::TButImaSelCarpeta::kBoxHeight / 2);
  }
  // Runs the window's events until done, for at most ten seconds.
  static bool EventsUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Until the pictures of the picker's tiles on screen have come, the window's events running.
  bool AwaitTiles(QDialog& picker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      QCoreApplication::processEvents();
      Dispatcher.ProcessPending();
      const auto shown = Tiles(picker).TilesOnScreen();
      if (!shown.empty() &&
          std::none_of(shown.begin(), shown.end(), [](auto* tile) { return tile->NeedsDecode(); }))
        return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      Dispatcher.WaitForCalls(std::chrono::milliseconds(20));
    }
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
  static int RedPixels(const QImage& shot) {
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) red += Reddish(shot.pixelColor(x, y));
    return red;
  }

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

// The use badge follows the album's frames through Delete, "Deshacer" and "Rehacer": the photo
// taken out and its frame deleted, then both brought back and taken out again.
TEST_F(PhotoExplorerWindow, ThePhotosUseBadgeFollowsUndoAndRedo) {
  const fs::path folder = Photos("viaje", 1);
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  ShowExplorer();
  ChooseInPicker(folder);
  ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  album::TPage& cover = *album.GetCurrentPage();
  auto made = album.NewPhotoFrame(false);
  album::TBitmapShape& frame = *made;
  cover.AddShape(std::move(made));
  const float middleX = cover.DocWidth() / 5, middleY = cover.DocHeight() / 5;
  frame.SetDocBounds(middleX - cover.DocWidth() / 10, middleY - cover.DocHeight() / 10,
                     cover.DocWidth() / 5, cover.DocHeight() / 5);
  const int shapes = cover.GetShapeCount();
  const sources::TThumbnailViewer& photo = *Explorer().GetViewers().at(0);
  // The photo has few pixels for the frame: the warning, at each undo that brings it back, is
  // ticked away until the test ends.
  QCheckBox& dontWarn = *editor::TFormAlertLowRes::GetInstance().mostrarAdverntencia;
  dontWarn.setChecked(true);
  const std::shared_ptr<QCheckBox> warnAgain(&dontWarn,
                                             [](QCheckBox* box) { box->setChecked(false); });
  frame.SetFileName(album.ImportImageFile(photo.FileName(), true, true).WorkingPath);
  ASSERT_FALSE(frame.GetEmpty()) << "the photo is in the frame";
  ASSERT_TRUE(photo.Used());
  album.ClearUndo();

  // Delete takes the photo out of the chosen frame, then the empty frame.
  QCoreApplication::processEvents();
  const QPoint onFrame = WindowPointOf(middleX, middleY);
  ASSERT_TRUE(ClickAt(*Window, onFrame));
  const auto pressDelete = [&] {
    QWidget* focused = QApplication::focusWidget();
    QWidget& target = focused != nullptr ? *focused : *PageView().viewport();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &release);
    QCoreApplication::processEvents();
  };
  pressDelete();
  ASSERT_TRUE(frame.GetEmpty()) << "the photo left its frame";
  pressDelete();
  ASSERT_EQ(cover.GetShapeCount(), shapes - 1) << "the empty frame left the page";
  const auto badge = [&] { return std::pair(photo.Used(), photo.UseCount()); };
  EXPECT_EQ(badge(), std::pair(false, 0));

  QWidget& undo = *foundation::Child<QWidget>(*Window, "btnUndo");
  QWidget& redo = *foundation::Child<QWidget>(*Window, "btnRedo");
  // Each step and what the badge shows after it: the frame back empty, then its photo.
  const std::vector<std::pair<QWidget*, std::pair<bool, int>>> steps = {
      {&undo, {false, 0}}, {&undo, {true, 1}},  {&redo, {false, 0}},
      {&redo, {false, 0}}, {&undo, {false, 0}}, {&undo, {true, 1}}};
  for (size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(ClickOn(*steps[i].first)) << "step " << i;
    EXPECT_EQ(badge(), steps[i].second)
        << "after step " << i << " (" << steps[i].first->objectName().toStdString() << ")";
  }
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
  EXPECT_EQ(RedPixels(shot), 0);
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

// The picker's tiles show framed and named at once, each fills in with its photo when the
// workers have decoded it and is painted again then; a cut-off photo and a file that is no
// picture fill in too.
TEST_F(PhotoExplorerWindow, ThePickersTilesShowAtOnceAndTheirPhotosFollow) {
  const fs::path folder = ColouredPhotos("viaje", 10, 0xFF00D000);
  sources::WritePicture(folder / "cortada.jpg", 1600, 1200, 0xFF00D000);
  fs::resize_file(folder / "cortada.jpg", fs::file_size(folder / "cortada.jpg") / 2);
  testsupport::WriteFileBytes(folder / "nota.jpg", "no es una foto");
  OpenTheExplorer();
  InThePicker([&](QDialog& picker) {
    SelectInTree(picker, folder);
    const QImage first = TileBox(picker).grab().toImage();
    const auto shown = Tiles(picker).TilesOnScreen();
    ASSERT_EQ(shown.size(), 12u);
    for (const sources::TButImaSelCarpeta* tile : shown) {
      SCOPED_TRACE(tile->Caption());
      EXPECT_TRUE(tile->NeedsDecode()) << "not decoded on the window's thread";
      const QRect at = TileInBox(picker, *tile);
      const QPoint box = at.topLeft() + QPoint(sources::TButImaSelCarpeta::kBoxOrigin.X,
                                               sources::TButImaSelCarpeta::kBoxOrigin.Y);
      EXPECT_EQ(first.pixelColor(at.topLeft() + QPoint(1, 1)), QColor(0xC0, 0xC0, 0xC0));
      EXPECT_EQ(first.pixelColor(box), QColor(Qt::black)) << "framed";
      EXPECT_EQ(first.pixelColor(BoxMiddle(at)), QColor(0xC0, 0xC0, 0xC0)) << "no picture yet";
      const platform::TRect& c = sources::TButImaSelCarpeta::kCaptionRect;
      int dark = 0;
      for (int y = c.Top; y < c.Bottom; ++y)
        for (int x = c.Left; x < c.Right; ++x)
          dark += first.pixelColor(at.topLeft() + QPoint(x, y)).value() < 96;
      EXPECT_GT(dark, 10) << "named";
    }
    TPaintedParts painted(Tiles(picker));
    ASSERT_TRUE(EventsUntil([&] { return !painted.Painted.isEmpty(); })) << "the window's paint";
    painted.Painted = QRegion();
    ASSERT_TRUE(AwaitTiles(picker));
    EXPECT_TRUE(EventsUntil([&] {
      return std::all_of(shown.begin(), shown.end(), [&](const sources::TButImaSelCarpeta* tile) {
        return painted.Painted.contains(TileInBox(picker, *tile).translated(-Tiles(picker).pos()));
      });
    })) << "each tile painted again when its picture came";
    const QImage filled = TileBox(picker).grab().toImage();
    for (const sources::TButImaSelCarpeta* tile : shown) {
      SCOPED_TRACE(tile->Caption());
      const QRect at = TileInBox(picker, *tile);
      const QColor middle = filled.pixelColor(BoxMiddle(at));
      if (tile->Caption() == "nota.jpg") {
        EXPECT_EQ(middle, QColor(Qt::white)) << "a white square";
      } else if (tile->Caption() == "cortada.jpg") {
        EXPECT_FALSE(tile->Failed()) << "the rows that are there";
        EXPECT_TRUE(Greenish(filled.pixelColor(BoxMiddle(at) - QPoint(0, 25))));
      } else {
        EXPECT_TRUE(Greenish(middle)) << middle.name().toStdString();
      }
    }
  });
}

// Only the tiles on screen and those of the screen below are decoded; those scrolled away
// before their turn came are not.
TEST_F(PhotoExplorerWindow, ThePickerDecodesTheTilesOnScreenAndDropsThoseScrolledAway) {
  const fs::path folder = Photos("muchas", 80);
  OpenTheExplorer();
  InThePicker([&](QDialog& picker) {
    THeldWorkers workers;
    SelectInTree(picker, folder);
    QCoreApplication::processEvents();
    const auto first = Tiles(picker).TilesOnScreen();
    ASSERT_FALSE(first.empty());
    QScrollBar& bar = *foundation::Child<QScrollArea>(picker, "SBImas")->verticalScrollBar();
    // Pages down with clicks on the scroll bar's trough just above its lower arrow.
    const QPoint trough(bar.width() / 2, bar.height() - bar.width() - 3);
    for (int i = 0; i < 100 && bar.value() < bar.maximum(); ++i) ASSERT_TRUE(ClickAt(bar, trough));
    QCoreApplication::processEvents();
    ASSERT_EQ(bar.value(), bar.maximum());
    const auto last = Tiles(picker).TilesOnScreen();
    ASSERT_EQ(last.back(), sources::TFrmSelectCarpeta::GetInstance().Tiles().back().get());
    workers.Release();
    ASSERT_TRUE(AwaitTiles(picker));
    foundation::TWorkerPool::Shared().Wait();
    Dispatcher.ProcessPending();
    for (const sources::TButImaSelCarpeta* tile : first)
      EXPECT_TRUE(tile->NeedsDecode()) << tile->Caption();
    size_t decoded = 0;
    for (const auto& tile : sources::TFrmSelectCarpeta::GetInstance().Tiles())
      decoded += !tile->NeedsDecode();
    EXPECT_EQ(decoded, last.size()) << "the last screen's alone";
  });
}

// Another folder chosen while the first one's photos are on their way: the picker shows the new
// folder's tiles alone.
TEST_F(PhotoExplorerWindow, AnotherFolderChosenInThePickerMidDecodeShowsOnlyItsOwnTiles) {
  const fs::path red = ColouredPhotos("rojas", 12, 0xFFE00000);
  const fs::path green = ColouredPhotos("verdes", 6, 0xFF00D000);
  OpenTheExplorer();
  InThePicker([&](QDialog& picker) {
    SelectInTree(picker, red);
    QCoreApplication::processEvents();
    foundation::TWorkerPool::Shared().Wait();  // the red photos decoded, not yet handed over
    SelectInTree(picker, green);
    ASSERT_TRUE(AwaitTiles(picker));
    foundation::TWorkerPool::Shared().Wait();
    Dispatcher.ProcessPending();
    const auto& tiles = sources::TFrmSelectCarpeta::GetInstance().Tiles();
    ASSERT_EQ(tiles.size(), 6u);
    for (const auto& tile : tiles) EXPECT_EQ(fs::path(tile->Path()).parent_path(), green);
    const QImage shot = TileBox(picker).grab().toImage();
    for (const auto& tile : tiles)
      EXPECT_TRUE(Greenish(shot.pixelColor(BoxMiddle(TileInBox(picker, *tile)))))
          << tile->Caption();
    EXPECT_EQ(RedPixels(shot), 0);
  });
}

// The picker closed while its tiles are being decoded, and the editor closed with its picker
// still holding tiles on their way: the pictures that come afterwards are dropped, and a new
// editor's picker works on.
TEST_F(PhotoExplorerWindow, ThePickerGoingWhileItsTilesAreDecodedIsSafe) {
  const fs::path folder = ColouredPhotos("muchas", 40, 0xFF00D000);
  OpenTheExplorer();
  InThePicker([&](QDialog& picker) {
    SelectInTree(picker, folder);
    QCoreApplication::processEvents();
  });
  EXPECT_TRUE(sources::TFrmSelectCarpeta::GetInstance().Tiles().empty());
  Dialogs.AnswerDialog([&](QDialog& picker) {
    SelectInTree(picker, folder);
    QCoreApplication::processEvents();
    return int(QDialog::Rejected);  // the window hidden, not closed
  });
  ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  ASSERT_FALSE(sources::TFrmSelectCarpeta::GetInstance().Tiles().empty());
  Window.reset();
  foundation::TWorkerPool::Shared().Wait();
  Dispatcher.ProcessPending();
  OpenTheExplorer();
  InThePicker([&](QDialog& picker) {
    SelectInTree(picker, folder);
    EXPECT_TRUE(AwaitTiles(picker));
  });
  foundation::TWorkerPool::Shared().Wait();
  Dispatcher.ProcessPending();
}

// The tiles take the width beside the vertical scroll bar once their rows need one: the box
// shows no horizontal bar, with few tiles or many.
TEST_F(PhotoExplorerWindow, ThePickersTilesFitBesideItsScrollBar) {
  for (const int count : {3, 40}) {
    SCOPED_TRACE(count);
    const fs::path folder = Photos("fotos" + std::to_string(count), count);
    OpenTheExplorer();
    InThePicker([&](QDialog& picker) {
      SelectInTree(picker, folder);
      QCoreApplication::processEvents();
      auto& box = *foundation::Child<QScrollArea>(picker, "SBImas");
      EXPECT_EQ(box.verticalScrollBar()->isVisible(), count == 40);
      EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
      EXPECT_LE(Tiles(picker).width(), box.viewport()->width());
      const auto& tiles = sources::TFrmSelectCarpeta::GetInstance().Tiles();
      ASSERT_EQ(tiles.size(), static_cast<size_t>(count));
      for (const auto& tile : tiles)
        EXPECT_LE(TileInBox(picker, *tile).right(), box.viewport()->width()) << tile->Caption();
    });
  }
}

// A tile's caption shows whole: the underscore and the descenders of "IMG_0015.jpg" as its
// font draws them with room to spare.
TEST_F(PhotoExplorerWindow, ThePickersTileCaptionsShowWhole) {
  const fs::path folder = dir_ / "camara";
  fs::create_directories(folder);
  sources::WritePicture(folder / "IMG_0015.jpg", 60, 40);
  OpenTheExplorer();
  InThePicker([&](QDialog& picker) {
    SelectInTree(picker, folder);
    QCoreApplication::processEvents();
    const auto& tile = *sources::TFrmSelectCarpeta::GetInstance().Tiles().at(0);
    const QRect at = TileInBox(picker, tile);
    const QImage shot =
        TileBox(picker).grab().toImage().copy(at).convertToFormat(QImage::Format_RGB32);
    using sources::TButImaSelCarpeta;
    const platform::TRect& c = TButImaSelCarpeta::kCaptionRect;
    QImage whole(TButImaSelCarpeta::kWidth, c.Top + 40, QImage::Format_RGB32);
    whole.fill(QColor::fromRgba(TButImaSelCarpeta::kTileColour));
    QPainter painter(&whole);
    painter.setFont(Tiles(picker).font());
    painter.drawText(QRect(c.Left, c.Top, c.Width(), 40), Qt::AlignHCenter, "IMG_0015.jpg");
    painter.end();
    for (int y = TButImaSelCarpeta::kHeight; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        ASSERT_EQ(whole.pixel(x, y), whole.pixel(0, 0)) << "the caption fits the tile";
    for (int y = c.Top; y < TButImaSelCarpeta::kHeight; ++y)
      for (int x = c.Left; x < c.Right; ++x)
        ASSERT_EQ(shot.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
  });
}

// "Mis imágenes" chosen in the picker's combo: the tree shows the selected folder once the model
// has read the folders beside it, which it reads after selecting it and sorts many before it.
TEST_F(PhotoExplorerWindow, MisImagenesInThePickerScrollsTheTreeToTheFolder) {
  const fs::path pictures = foundation::TAppFolders::GetSpecialFolderPath(foundation::sfPictures);
  struct TSiblings {
    std::vector<fs::path> Folders;
    ~TSiblings() {
      for (const fs::path& folder : Folders) fs::remove(folder);
    }
  } before;
  for (int i = 0; i < 150; ++i) {
    before.Folders.push_back(pictures.parent_path() /
                             ("0" + pictures.filename().string() + "-" + std::to_string(i)));
    fs::create_directory(before.Folders.back());
  }
  OpenTheExplorer();
  InThePicker([&](QDialog& picker) {
    auto& tree = *foundation::Child<QTreeView>(picker, "DTV");
    auto& folders = static_cast<QFileSystemModel&>(*tree.model());
    pointertest::Choose(*foundation::Child<QComboBox>(picker, "spSkinDriveComboBox1"),
                        QString::fromUtf8(sources::TFrmSelectCarpeta::kPictures));
    const QPersistentModelIndex selected = folders.index(QString::fromStdString(pictures.string()));
    ASSERT_EQ(QPersistentModelIndex(tree.currentIndex()), selected);
    EXPECT_TRUE(EventsUntil([&] {
      return selected.row() >= 150 &&
             tree.viewport()->rect().contains(tree.visualRect(tree.currentIndex()));
    })) << "row "
        << selected.row() << " at " << tree.visualRect(tree.currentIndex()).y();
  });
}

// The picker's tiles follow the photos' dates, and photos of the same date their names as a file
// browser shows them, whatever the folder's order on disk.
TEST_F(PhotoExplorerWindow, ThePickersTilesOfOneDateFollowTheirNames) {
  const fs::path folder = dir_ / "mezcla";
  fs::create_directories(folder);
  const auto taken = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const std::vector<std::string> names = {"img_10.jpg", "zz.jpg",    "B.jpg", "IMG_2.jpg",
                                          "a.jpg",      "IMG_1.jpg", "c.JPG"};
  for (const std::string& name : names) {
    sources::WritePicture(folder / name, 20, 20);
    fs::last_write_time(folder / name, taken);
  }
  // Taken a day before the others.
  fs::last_write_time(folder / "zz.jpg", taken - std::chrono::hours(24));
  OpenTheExplorer();
  std::vector<std::string> shown;
  InThePicker([&](QDialog& picker) {
    SelectInTree(picker, folder);
    for (const auto& tile : sources::TFrmSelectCarpeta::GetInstance().Tiles())
      shown.push_back(fs::path(tile->Path()).filename().string());
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"zz.jpg", "a.jpg", "B.jpg", "c.JPG", "IMG_1.jpg",
                                             "IMG_2.jpg", "img_10.jpg"}));
}

// "Mis imágenes" chosen in the picker's drop-down stays what the drop-down shows while the tree
// shows that folder; a folder chosen in the tree below it shows its drive.
TEST_F(PhotoExplorerWindow, ThePickersDropDownShowsTheChosenPlace) {
  const fs::path pictures = foundation::TAppFolders::GetSpecialFolderPath(foundation::sfPictures);
  const fs::path below = pictures / "viaje";
  MadeFolders.push_back(below);
  fs::create_directories(below);
  OpenTheExplorer();
  InThePicker([&](QDialog& picker) {
    auto& places = *foundation::Child<QComboBox>(picker, "spSkinDriveComboBox1");
    const QString chosen = QString::fromUtf8(sources::TFrmSelectCarpeta::kPictures);
    pointertest::Choose(places, chosen);
    EXPECT_EQ(places.currentText(), chosen);
    auto& tree = *foundation::Child<QTreeView>(picker, "DTV");
    EXPECT_EQ(static_cast<QFileSystemModel&>(*tree.model()).filePath(tree.currentIndex()),
              QString::fromStdString(pictures.string()));
    SelectInTree(picker, below);
    EXPECT_NE(places.currentText(), chosen);
  });
}

}  // namespace
