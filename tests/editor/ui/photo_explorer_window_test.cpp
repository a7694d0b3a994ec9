// The photo explorer of the editor window ("Mis fotos"): the customer's own photos come from a
// folder chosen with "Buscar mis imágenes" and are dragged onto the pages.
#include <gtest/gtest.h>

#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>

#include "album/shapes/background.h"
#include "editor_window_fixture.h"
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
  Dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); });
  ASSERT_TRUE(ClickOn(*ExplorerView().BSeldir2));
  EXPECT_EQ(Dialogs.ShownDialogs.size(), 1u);
  EXPECT_EQ(Explorer().GetViewerCount(), 0);
  EXPECT_TRUE(album.PhotoFolder().empty());
}

}  // namespace
