// The photo explorer of the editor window ("Mis fotos"): the customer's own photos come from a
// folder chosen with "Buscar mis imágenes" and are dragged onto the pages.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>

#include "album/shapes/background.h"
#include "editor_window_fixture.h"
#include "foundation/settings/app_folders.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/ui/drag_payload.h"
#include "sources/ui/frame_explorer_imas2_view.h"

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
  ASSERT_TRUE(DropAt(*data, WindowPointOf(cover.DocWidth() / 5, cover.DocHeight() / 5)));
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

}  // namespace
