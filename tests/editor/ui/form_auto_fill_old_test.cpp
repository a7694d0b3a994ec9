/*
 * Drives the older composition window through its named child widgets and checks what the clicks
 * leave in the labels, the tile boxes, the wizard and the album. Execute hands each test's clicks
 * to the scripted dialog runner as a callback, so checks inside the lambda see the open window and
 * those after it see the outcome. Photos come in by two routes: AddPhotos puts them straight into
 * the wizard, or a test writes JPEGs to the photos folder and picks their tiles. An answer to a
 * message box has to be queued before the click that raises it.
 */
#include "editor/ui/composition/form_auto_fill_old.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <typeinfo>

#include "../../foundation/ui/ui_test_app.h"
#include "composition/composition_album.h"
#include "composition/wizard_fixture.h"
#include "control_events.h"
#include "editor/ui/composition/but_ima_mini_old.h"
#include "editor/ui/composition/but_ima_old.h"
#include "editor/ui/composition/frm_auto_old_photos.h"

namespace editor {
namespace {

using foundation::Child;

// Keeps the window and its scripted answers together. Members are built in declaration order and
// destroyed in reverse, so the application exists before form_ and outlives it.
class FormAutoFillOldTest : public test::WizardTest {
 protected:
  FormAutoFillOldTest() { form_.SetInitialFolder(dir_ / "photos"); }

  // The window over the album with the photos chosen; answer runs while it shows.
  int Execute(int photos, const std::function<void()>& answer) {
    // The photos go in before the window opens, so the ratio label already counts them when the
    // callback starts.
    AddPhotos(form_.Wizard().Photos(), photos);
    // The callback returns the result that the clicks left on the dialog instead of forcing one. A
    // test's answer should therefore end by closing the window through btnok, btncancel or reject.
    dialogs_.AnswerDialog([&](QDialog& dialog) {
      answer();
      return dialog.result();
    });
    // The counts are passed as 8, 4, yet the tests find 4 as the current entry at first and 8 at
    // index 1.
    return form_.Execute(Document(), {8, 4});
  }

  void Click(const char* name) { Child<QPushButton>(form_, name)->click(); }
  // Looks only at direct children of the scroll area's content, so widgets nested inside a tile
  // are not counted. A box that has no content widget yet gives an empty list.
  template <class T>
  std::vector<T*> In(const char* box) {
    QWidget* content = Child<QScrollArea>(form_, box)->widget();
    if (!content) return {};
    const QList<T*> found = content->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
  }
  // A press toggles a tile, so selections add up across calls. The indexes are not checked; the
  // tiles must be there before the call.
  void Select(std::initializer_list<int> tiles) {
    const auto picker = In<TButImaOld>("SBImas");
    for (int i : tiles) controltest::Press(*picker[i], {20, 20});
  }
  // The photos the album's inner pages show, by file name.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    // Starts at 1 because page 0 is the cover.
    for (int p = 1; p < Document().GetPageCount(); ++p) {
      album::TPage& page = *Document().GetPage(p);
      // Compares the exact type, which leaves out classes derived from TBitmapShape and makes the
      // static_cast below valid.
      for (int i = 0; i < page.GetShapeCount(); ++i)
        if (typeid(*page.GetShapes(i)) == typeid(album::TBitmapShape)) {
          const auto& frame = static_cast<const album::TBitmapShape&>(*page.GetShapes(i));
          if (frame.GetEmpty()) continue;
          // The frame refers to the album's file for the photo; SourceNameOf leads from that name
          // back to the source, whose last part is compared.
          shown.push_back(std::filesystem::path(
                              Document().SourceNameOf(
                                  std::filesystem::path(frame.FileName()).filename().string()))
                              .filename()
                              .string());
        }
    }
    // Sorting makes the result independent of the page a photo landed on, while a photo shown
    // twice still appears twice.
    std::sort(shown.begin(), shown.end());
    return shown;
  }

  QApplication& app_ = foundation::App();
  foundation::TScriptedDialogRunner dialogs_;
  TFormAutoFillOld form_{editor_, progress_};
};

TEST_F(FormAutoFillOldTest, AceptarFillsTheAlbumAndTheQualityComesBack) {
  // Set to something other than the sfNearest used while the window is open, so that the check
  // after the run proves the restoring.
  Document().SetQuality(engine::sfMitchell);
  const int result = Execute(4, [&] {
    EXPECT_EQ(Document().Quality(), engine::sfNearest);
    EXPECT_EQ(Child<QComboBox>(form_, "CBNumpag")->currentText(), "4");
    // Four photos over four pages give 1,00, written with a decimal comma.
    EXPECT_EQ(Child<QLabel>(form_, "LRatio")->text(),
              QString::fromUtf8(
                  "Con las imágenes seleccionadas,\ntendrás una media de 1,00 imágenes\npor "
                  "página"));
    Click("btnok");
  });
  EXPECT_EQ(result, TAutoFillOldWizard::kOk);
  EXPECT_EQ(Document().Quality(), engine::sfMitchell);
  EXPECT_FALSE(form_.Wizard().Running());
}

TEST_F(FormAutoFillOldTest, ALargerPageCountAsksAndNoKeepsTheWindowOpen) {
  const int result = Execute(4, [&] {
    Child<QComboBox>(form_, "CBNumpag")->setCurrentIndex(1);
    EXPECT_EQ(form_.Wizard().SelectedPageCount(), 8);
    // The same four photos over eight pages: 4 / 8 = 0,50.
    EXPECT_EQ(Child<QLabel>(form_, "LRatio")->text(),
              QString::fromUtf8(
                  "Con las imágenes seleccionadas,\ntendrás una media de 0,50 imágenes\npor "
                  "página"));
    dialogs_.AnswerMessage(QMessageBox::No);
    Click("btnok");
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(foundation::MessageTexts(dialogs_).size(), 1);
    // The refused question leaves the window running, so the callback still has to close it.
    Click("btncancel");
  });
  EXPECT_EQ(result, TAutoFillOldWizard::kCancel);
  EXPECT_EQ(editor_.Calls, std::vector<std::string>{"rebind"});
}

TEST_F(FormAutoFillOldTest, EscapeCancelsAndRestoresTheRendering) {
  Document().SetQuality(engine::sfMitchell);
  // Calls reject() directly, the slot QDialog uses for the Escape key.
  const int result = Execute(2, [&] { form_.reject(); });
  EXPECT_EQ(result, TAutoFillOldWizard::kCancel);
  EXPECT_EQ(Document().Quality(), engine::sfMitchell);
}

TEST_F(FormAutoFillOldTest, PhotosPickedForTheBookAndTheCoverFillTheAlbum) {
  int minute = 0;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
    const auto file = test::WriteHalves(dir_ / "photos" / name, 600, 400);
    // Spaces the files a minute apart, from ten minutes ago for a.jpg to six for e.jpg, so that
    // tiles 0 to 4 have a known order.
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10 - minute++));
  }
  const int result = Execute(0, [&] {
    // A failed ASSERT leaves only this lambda, not the test; the checks after Execute still run.
    ASSERT_EQ(In<TButImaOld>("SBImas").size(), 5u);
    EXPECT_EQ(Child<QLabel>(form_, "LSelected")->text(),
              QString::fromUtf8("0 imágenes seleccionadas de 5"));
    Select({0, 1, 2, 3});
    EXPECT_EQ(Child<QLabel>(form_, "LSelected")->text(),
              QString::fromUtf8("4 imágenes seleccionadas de 5"));
    Click("BAddBody");
    EXPECT_EQ(In<TButImaMiniOld>("SBCos").size(), 4u);
    EXPECT_EQ(Child<QLabel>(form_, "LContCos")->text(), QString::fromUtf8("4 imágenes añadidas"));
    EXPECT_EQ(Child<QLabel>(form_, "LRatio")->text(),
              QString::fromUtf8(
                  "Con las imágenes seleccionadas,\ntendrás una media de 1,00 imágenes\npor "
                  "página"));
    // Adding to the book cleared the selection, so BAddTapa now finds nothing selected and raises
    // the first message.
    dialogs_.AnswerMessage(QMessageBox::Ok);
    Click("BAddTapa");
    // Two tiles are one too many for the cover, which gives the second message and adds nothing.
    Select({4, 0});
    dialogs_.AnswerMessage(QMessageBox::Ok);
    Click("BAddTapa");
    EXPECT_EQ(foundation::MessageTexts(dialogs_),
              (QStringList{QString::fromUtf8("Seleccione primero la imagen a añadir"),
                           QString::fromUtf8("No se pueden seleccionar más de 1 imagen")}));
    EXPECT_TRUE(In<TButImaMiniOld>("SBTapa").empty());
    // Pressing tile 0 again deselects it, which leaves tile 4 (e.jpg) as the single photo for the
    // back cover.
    Select({0});
    Click("BAddContraTapa");
    EXPECT_EQ(In<TButImaMiniOld>("SBContraTapa").size(), 1u);
    ASSERT_EQ(form_.Wizard().CoverPhotos().size(), 1u);
    EXPECT_TRUE(form_.Wizard().CoverPhotos()[0]->BackCover);
    // One button clears the back cover's box too, so e.jpg is gone before the album is filled.
    Click("BTrashTapas");
    EXPECT_TRUE(In<TButImaMiniOld>("SBContraTapa").empty());
    Click("btnok");
  });
  EXPECT_EQ(result, TAutoFillOldWizard::kOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}))
      << "the photos picked for the book fill its pages";
}

TEST_F(FormAutoFillOldTest, ClearingTheBooksPhotosLaysTheAlbumOutEmpty) {
  test::WriteHalves(dir_ / "photos" / "a.jpg", 600, 400);
  const int result = Execute(0, [&] {
    Click("BSelectAll");
    Click("BAddBody");
    EXPECT_EQ(form_.Wizard().Photos().size(), 1u);
    // Clears the wizard's list and the tiles together; the counter label follows.
    Click("BTrashCos");
    EXPECT_TRUE(form_.Wizard().Photos().empty());
    EXPECT_TRUE(In<TButImaMiniOld>("SBCos").empty());
    EXPECT_EQ(Child<QLabel>(form_, "LContCos")->text(), QString::fromUtf8("0 imágenes añadidas"));
    // With no photos for the book, btnok answers with a message, and the run ends through
    // btncancel.
    dialogs_.AnswerMessage(QMessageBox::Ok);
    Click("btnok");
    EXPECT_EQ(foundation::MessageTexts(dialogs_).back(),
              QString::fromUtf8("No ha seleccionado imágenes para el cuerpo del libro"));
    Click("btncancel");
  });
  EXPECT_EQ(result, TAutoFillOldWizard::kCancel);
}

}  // namespace
}  // namespace editor
