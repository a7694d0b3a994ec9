// An automatic album in the real editor window, composed through the wizard's named buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <set>
#include <typeinfo>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/composition/chosen_photo.h"
#include "editor/ui/composition/form_auto_fill.h"
#include "editor/ui/composition/frm_auto_folders.h"
#include "editor/ui/composition/frm_auto_photos.h"
#include "editor/ui/window/form_doc_he2.h"
#include "facade/facade_fixture.h"
#include "foundation/images/image_files.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "sources/picker/frm_select_carpeta.h"

namespace {

namespace fs = std::filesystem;

// Prepares what the wizard needs before a window exists: a chosen product and a folder of photos.
// The tests then build the window over Facade and open the album through its model.
class FormDocHE2Composition : public editortest::FacadeFixture {
 protected:
  // Serves both as the page count of the product variant and as the editable page count expected
  // of the composed album.
  static constexpr int kPages = 8;
  static constexpr int kPhotos = 16;

  FormDocHE2Composition() {
    foundation::App();
    editor::TProductVariant variant;
    variant.Available = true;
    variant.Pages = kPages;
    variant.Description = "Tapa dura";
    editor::TProductSelection product;
    product.ProductName = "Boda 30x30";
    product.Variants = {variant};
    product.Chosen = variant;
    Facade.SetProduct(product);
    fs::create_directories(dir_ / "photos");
    // Widths run from 400 to 550 and the greys from 0x000000 to 0xE1E1E1 (15 * 0x0F = 0xE1, so no
    // channel overflows into the next). No two photos are alike.
    for (int i = 0; i < kPhotos; ++i) {
      platform::TBitmap32 picture(400 + 10 * i, 300);
      picture.Clear(0xFF000000 | static_cast<uint32_t>(i * 0x0F0F0F));
      const fs::path file = dir_ / "photos" / ("foto" + std::to_string(i) + ".jpg");
      foundation::SaveBitmap32ToFile(picture, file, ".JPG");
      Photos.insert(file.string());
    }
  }
  // The test's window is a local of the test body and is already gone here, while Facade, a member
  // of the base class, is still alive.
  ~FormDocHE2Composition() override { Facade.CloseProject(); }

  // The request has to be in the model before OpenProject, which takes no request of its own.
  // Afterwards the wizard is on screen and is found with ShownWizard.
  void OpenAutomaticAlbum(editor::TFormDocHE2& window) {
    editor::TLoadRequest request;
    request.Kind = editor::TLoadKind::AutomaticAlbum;
    request.File = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n", {"SC", "EE", "EE", "EE", "EE"});
    request.EditionCode = "QUIRN";
    window.Model().SetRequest(request);
    window.Model().OpenProject(false, dir_.path());
  }
  // The wizard is a top-level window, not a child of the editor, so it is looked for among the
  // application's windows. Hidden ones are passed over, and null means that none is showing.
  static editor::TFormAutoFill* ShownWizard() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* wizard = qobject_cast<editor::TFormAutoFill*>(widget);
          wizard && wizard->isVisible())
        return wizard;
    return nullptr;
  }
  // The photos the album's frames show, by the files they came from.
  std::set<std::string> ShownPhotos() {
    album::TDocument& album = *Facade.GetDocument();
    // Being a set, it counts a photo placed in two frames once. Comparing it with Photos proves
    // that none is missing and none is foreign, not that each is used a single time.
    std::set<std::string> shown;
    for (int i = 0; i < album.GetPageCount(); ++i) {
      album::TPage& page = *album.GetPage(i);
      for (int j = 0; j < page.GetShapeCount(); ++j) {
        engine::TdtpShape* shape = page.GetShapes(j);
        // The exact type is compared, so shapes of classes derived from TBitmapShape are skipped
        // too, and the cast below is valid.
        if (typeid(*shape) != typeid(album::TBitmapShape)) continue;
        const auto& frame = static_cast<const album::TBitmapShape&>(*shape);
        // A placeholder comes from no photo.
        const std::string source =
            album.SourceNameOf(fs::path(frame.FileName()).filename().string());
        if (!source.empty()) shown.insert(source);
      }
    }
    return shown;
  }

  std::set<std::string> Photos;
};

TEST_F(FormDocHE2Composition, TheWizardsComposedAlbumOpensInTheWindowForEditing) {
  foundation::TScriptedDialogRunner dialogs;
  // Queued ahead of the clicks, because a message opened by a click needs its answer before that
  // click returns.
  for (int i = 0; i < 4; ++i) dialogs.AnswerMessage(QMessageBox::Ok);
  editor::TFormDocHE2 window(Facade);
  OpenAutomaticAlbum(window);
  editor::TFormAutoFill* wizard = ShownWizard();
  ASSERT_NE(wizard, nullptr);
  // While the wizard runs, the editor window stays hidden and disabled; both are reversed once the
  // album is composed.
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isEnabled());

  // The photo picker's choice.
  for (const std::string& photo : Photos)
    wizard->Wizard().Photos().push_back(editor::TChosenPhoto::Make(photo, 0));
  // The order matters: each click acts on the step the previous one left. Qt ignores click() on a
  // disabled button, so a step that refuses to go on shows up in the checks below.
  for (const char* button : {"JvXPButton1", "BNext3", "BNext2", "btnok", "BManual"})
    foundation::Child<QPushButton>(*wizard, button)->click();

  EXPECT_FALSE(wizard->isVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isEnabled());
  ASSERT_NE(Facade.GetDocument(), nullptr);
  EXPECT_EQ(ShownPhotos(), Photos) << "every chosen photo, and only those";
  EXPECT_EQ(Facade.GetDocument()->GetEditablePageCount(), kPages);
  EXPECT_EQ(window.Model().Pages().ImageCount(), Facade.GetDocument()->GetPageCount());
  EXPECT_TRUE(window.Model().Reminder().Running());
  EXPECT_EQ(window.Model().Request().Kind, editor::TLoadKind::AutomaticAlbum);
}

TEST_F(FormDocHE2Composition, TheWizardStartsInThePickersFolderWithTheProductsName) {
  foundation::TScriptedDialogRunner dialogs;
  editor::TFormDocHE2 window(Facade);
  // After the window has read the explorer's last folder into the picker.
  sources::TFrmSelectCarpeta::GetInstance().SetFolder(dir_ / "photos");
  OpenAutomaticAlbum(window);
  editor::TFormAutoFill* wizard = ShownWizard();
  ASSERT_NE(wizard, nullptr);

  EXPECT_EQ(wizard->PhotosStep().Folders().Folder(), dir_ / "photos");
  EXPECT_EQ(foundation::Child<QLabel>(*wizard, "Label1")->text(),
            QString::fromUtf8("9. Selecciona las imágenes que deseas colocar en tu Boda 30x30"));
  // Leaves through the wizard's own button, since closing the window would ask a question that has
  // no answer queued here.
  foundation::Child<QPushButton>(*wizard, "btncancel")->click();
}

TEST_F(FormDocHE2Composition, ClosingTheRunningWizardAsksWhetherToEndTheProgram) {
  foundation::TScriptedDialogRunner dialogs;
  editor::TFormDocHE2 window(Facade);
  OpenAutomaticAlbum(window);
  editor::TFormAutoFill* wizard = ShownWizard();
  ASSERT_NE(wizard, nullptr);

  dialogs.AnswerMessage(QMessageBox::No);
  // QWidget::close() returns false when the close event was refused, which is what the queued No
  // must lead to.
  EXPECT_FALSE(wizard->close());

  // An ASSERT, as the first message is read on the next line.
  ASSERT_EQ(dialogs.ShownMessages.size(), 1u);
  EXPECT_EQ(dialogs.ShownMessages[0].Text, QString::fromUtf8("¿Desea cerrar la aplicación?"));
  EXPECT_TRUE(wizard->isVisible()) << "the hidden editor still waits for it";
  EXPECT_TRUE(wizard->Wizard().Running());
  foundation::Child<QPushButton>(*wizard, "btncancel")->click();
  EXPECT_FALSE(wizard->isVisible()) << "its own ways out close it without a question";
  // Still the one message from before: cancelling added none.
  EXPECT_EQ(dialogs.ShownMessages.size(), 1u);
}

}  // namespace
