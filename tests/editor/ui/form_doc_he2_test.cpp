#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QPushButton>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "editor/ui/form_doc_he2.h"
#include "facade/facade_fixture.h"
#include "packages/package.h"

namespace {

namespace fs = std::filesystem;

class FormDocHE2 : public editortest::FacadeFixture {
 protected:
  FormDocHE2() { foundation::App(); }
  ~FormDocHE2() override { Facade.CloseProject(); }

  static editor::TLoadRequest Request(editor::TLoadKind kind, const fs::path& file) {
    editor::TLoadRequest request;
    request.Kind = kind;
    request.File = file;
    return request;
  }
};

TEST_F(FormDocHE2, OpensAProjectEditsItSavesAndCloses) {
  const fs::path templateFile = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  const fs::path target = dir_ / "viaje.nvc2";
  foundation::TScriptedDialogRunner dialogs;
  editor::TFormDocHE2 window(Facade);
  bool terminated = false;
  window.Model().OnTerminate = [&] { terminated = true; };
  window.Model().OnDiagnosticMail = [](const std::string&) {};

  window.Model().SetRequest(Request(editor::TLoadKind::NewAlbum, templateFile));
  window.Model().OpenProject(false, dir_.path());
  ASSERT_NE(Facade.GetDocument(), nullptr);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("Sin título")));
  EXPECT_TRUE(foundation::Child<QPushButton>(window, "Previsualizar")->isVisibleTo(&window))
      << "a book";
  EXPECT_TRUE(foundation::Child<QPushButton>(window, "Guardar")->isVisibleTo(&window));

  // The edit: one page more.
  album::TDocument& album = *Facade.GetDocument();
  const int pages = album.GetEditablePageCount();
  album.SetPageCount(pages + 2, nullptr, true);
  album.SetModified(true);

  dialogs.AnswerDialog([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(target.string()));
    return static_cast<int>(QDialog::Accepted);
  });
  foundation::Child<QPushButton>(window, "Guardar")->click();
  ASSERT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(window.Model().CurrentFile(), target);
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("viaje")));
  EXPECT_EQ(dialogs.ShownDialogs, std::vector<QString>{QStringLiteral("SaveDialog")});

  window.close();
  EXPECT_TRUE(terminated);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(Facade.GetDocument(), nullptr);
  EXPECT_TRUE(foundation::MessageTexts(dialogs).isEmpty()) << "nothing left to ask";

  window.Model().SetRequest(Request(editor::TLoadKind::SavedProject, target));
  window.Model().OpenProject(false, dir_.path());
  ASSERT_NE(Facade.GetDocument(), nullptr);
  EXPECT_GT(Facade.GetDocument()->GetEditablePageCount(), pages);
}

TEST_F(FormDocHE2, ClosingWithUnsavedChangesAndCancelKeepsTheWindowAndTheAlbum) {
  const fs::path templateFile = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  foundation::TScriptedDialogRunner dialogs;
  editor::TFormDocHE2 window(Facade);
  window.Model().SetRequest(Request(editor::TLoadKind::NewAlbum, templateFile));
  window.Model().OpenProject(false, dir_.path());
  dialogs.AnswerMessage(QMessageBox::Cancel);
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_NE(Facade.GetDocument(), nullptr);
  EXPECT_EQ(foundation::MessageTexts(dialogs),
            QStringList{QStringLiteral("El proyecto ha cambiado ¿desea guardar cambios?")});
}

TEST_F(FormDocHE2, TheHelpAndCustomerAreaItemsGoToTheirCallers) {
  editor::TFormDocHE2 window(Facade);
  std::vector<std::string> asked;
  window.OnUserGuide = [&] { asked.push_back("manual"); };
  window.OnCustomerArea = [&] { asked.push_back("area"); };
  foundation::Child<QAction>(window, "miIr")->trigger();
  foundation::Child<QAction>(window, "miGuia")->trigger();
  EXPECT_EQ(asked, (std::vector<std::string>{"area", "manual"}));
  EXPECT_TRUE(foundation::Child<QAction>(window, "miRecordatorio")->isChecked());
}

}  // namespace
