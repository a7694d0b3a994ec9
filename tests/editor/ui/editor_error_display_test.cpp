// A failure of an editor command that the user met is shown to the user by the program's error
// display, not only written to standard error.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPushButton>

#include "editor_window_fixture.h"
#include "foundation/ui/error_display.h"

namespace {

namespace fs = std::filesystem;

class EditorErrorDisplay : public editortest::EditorWindowFixture {
 protected:
  // The program's display, as the program's services install it.
  foundation::TErrorDisplay Display;
};

TEST_F(EditorErrorDisplay, AnInPlaceSaveThatFailsIsShownToTheUser) {
  const fs::path project = dir_ / "viaje.nvc2";
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  Dialogs.AnswerDialog([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(project.string()));
    return int(QDialog::Accepted);
  });
  auto& save = *foundation::Child<QPushButton>(*Window, "Guardar");
  ASSERT_TRUE(ClickOn(save));
  ASSERT_TRUE(fs::exists(project));
  // The project file is damaged behind the editor's back; the next save goes in place.
  testsupport::WriteFileBytes(project, "no es un proyecto");
  album.SetModified(true);
  Dialogs.AnswerMessage(QMessageBox::Ok);
  ASSERT_TRUE(ClickOn(save));
  QCoreApplication::processEvents();
  ASSERT_EQ(Dialogs.ShownMessages.size(), 1u);
  EXPECT_TRUE(Dialogs.ShownMessages[0].Text.startsWith(QStringLiteral("Saveascomp error:")))
      << Dialogs.ShownMessages[0].Text.toStdString();
  EXPECT_EQ(Dialogs.ShownMessages[0].Type, foundation::TMsgDlgType::mtError);
  EXPECT_TRUE(Window->isEnabled()) << "the album stays open for another try";
}

}  // namespace
