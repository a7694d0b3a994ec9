/*
 * Opens the retouch window on a photo frame and checks its layout, the selection with its handles,
 * zooming and panning, and what is stored on leaving. The Retouch helper queues a callback with
 * the scripted dialog runner and then opens the window, so a test's clicks run while the window
 * shows and its later checks see the frame's stored areas. Bok adds the open selection to the
 * model's areas; btnOk is what writes the areas to the frame. While a TWaitCursor lives, the
 * window does not open and a zoom click is ignored.
 */
#include "editor/ui/properties/form_big_ima.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "album/shapes/background.h"
#include "control_events.h"
#include "editor/ui/properties/frame_big_imas.h"
#include "editor/ui/widgets/wait_cursor.h"
#include "foundation/ui/frame_barra_sup.h"
#include "foundation/ui/img_btn_nou.h"
#include "foundation/ui/ui_test_app.h"
#include "retouch/retouch_photo_fixture.h"

namespace editor {
namespace {

using foundation::Child;

// Adds the window and the scripted answers to a frame that starts with one stored red-eye area,
// kStored.
class FormBigImaTest : public RetouchPhotoTest {
 protected:
  // The window is a single shared instance; deleting it gives the next test a new one. The
  // destructor's body runs before the members go, so the application still exists.
  ~FormBigImaTest() override { delete &TFormBigIma::GetInstance(); }

  // Opens the retouch window on the frame; answer runs while it shows.
  int Retouch(const std::function<void(TFormBigIma&)>& answer) {
    // Neither Accepted nor Rejected, so a callback that never ran can't pass for an outcome.
    int result = -1;
    dialogs.AnswerDialog([&](QDialog& dialog) {
      // The window must not open with the hourglass still up, since clicks would then be ignored.
      EXPECT_FALSE(TWaitCursor::Busy());
      answer(static_cast<TFormBigIma&>(dialog));
      result = dialog.result();
      return result;
    });
    // True means that the window was shown, not that it was accepted: cancelled runs pass here
    // too. The outcome is in result.
    EXPECT_TRUE(TFormBigIma::Retouch(*frame));
    return result;
  }
  static void Click(QWidget& window, const char* name) {
    Child<QPushButton>(window, name)->click();
  }
  static TRetouchFrameModel& Model(TFormBigIma& window) { return window.FrameBigImas1->Model(); }

  QApplication& app_ = foundation::App();
  foundation::TScriptedDialogRunner dialogs;
};

TEST_F(FormBigImaTest, TheWindowShowsThePhotoFittedInItsEditorPage) {
  Retouch([](TFormBigIma& window) {
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Editor de imágenes"));
    EXPECT_EQ(window.size(), QSize(771, 541));
    EXPECT_EQ(window.FrameBarraSup1->titol->text(), window.windowTitle());
    EXPECT_EQ(window.geometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());
    QWidget* page = Child<QWidget>(window, "PIma");
    QWidget* ima = Child<QWidget>(window, "ima");
    const TRetouchGeometry& geometry = Model(window).Geometry();
    EXPECT_EQ(geometry.PageWidth(), page->width());
    EXPECT_EQ(geometry.PageHeight(), page->height());
    const platform::TRect box = geometry.PaintBox();
    EXPECT_EQ(ima->geometry(), QRect(box.Left, box.Top, box.Width(), box.Height()));
    // A fitted photo fills the page in at least one direction, so it touches the left or the top
    // edge.
    EXPECT_TRUE(box.Left == 0 || box.Top == 0);
    EXPECT_FALSE(Child<QWidget>(window, "PApplyCancel")->isVisible());
    // The model begins with the area already stored in the frame.
    EXPECT_EQ(Model(window).Areas(), album::TRedEyeList{kStored});
    for (const char* name : {"BredShow", "BresetEffects", "BIncZoom", "BDecZoom", "BResetZoom"})
      EXPECT_TRUE(Child<QPushButton>(window, name)->isVisible()) << name;
  });
}

TEST_F(FormBigImaTest, ANewRetouchShowsTheSelectionAndItsPanelOverTheRetouchButtons) {
  Retouch([](TFormBigIma& window) {
    Click(window, "BredShow");
    QWidget* panel = Child<QWidget>(window, "PApplyCancel");
    EXPECT_TRUE(panel->isVisible());
    // The panel has to cover both buttons completely, so that neither can be reached while a
    // selection is open.
    EXPECT_TRUE(panel->geometry().contains(Child<QWidget>(window, "BredShow")->geometry()));
    EXPECT_TRUE(panel->geometry().contains(Child<QWidget>(window, "BresetEffects")->geometry()));
    // A reference to the open selection; it must not be used after Bok, which ends the selection.
    const TCropper& selection = *Model(window).Selection();
    QWidget* body = Child<QWidget>(window, "CropperBody");
    EXPECT_EQ(body->geometry(),
              QRect(selection.Left(), selection.Top(), selection.Width(), selection.Height()));
    // A new selection starts at a quarter of the page's width.
    EXPECT_EQ(selection.Width(), Model(window).Geometry().PageWidth() / 4);
    for (int i = 0; i < TCropper::kHandleCount; ++i) {
      QWidget* handle = window.findChild<QWidget*>(QStringLiteral("Handle%1").arg(i));
      ASSERT_NE(handle, nullptr) << i;
      EXPECT_TRUE(handle->isVisible()) << i;
      EXPECT_EQ(handle->size(), QSize(8, 8));
    }
    // Turns the selection into an area: the stored one plus this makes two.
    Click(window, "Bok");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("CropperBody")), nullptr);
    EXPECT_EQ(Model(window).Areas().size(), 2u);
  });
}

TEST_F(FormBigImaTest, TheHandlesAndTheBodyFollowTheMouse) {
  Retouch([](TFormBigIma& window) {
    Click(window, "BredShow");
    const TCropper& selection = *Model(window).Selection();
    // Copied as numbers, because selection is a reference and changes with every drag.
    const int width = selection.Width(), left = selection.Left();
    QWidget& handle = *window.findChild<QWidget*>(QStringLiteral("Handle4"));
    // The handle is 8 x 8, so {4, 4} is its middle. Moving to x = 14 widens the selection by 14 -
    // 4 = 10.
    controltest::Press(handle, {4, 4});
    controltest::SendMouse(handle, QEvent::MouseMove, {14, 4});
    EXPECT_EQ(selection.Width(), width + 10);
    QWidget& body = *Child<QWidget>(window, "CropperBody");
    controltest::Press(body, {20, 20});
    // Ten pixels left of the press: the selection moves by that much, and the widget drawn for it
    // follows.
    controltest::SendMouse(body, QEvent::MouseMove, {10, 25});
    EXPECT_EQ(selection.Left(), left - 10);
    EXPECT_EQ(body.geometry().left(), left - 10);
  });
}

TEST_F(FormBigImaTest, DraggingTheZoomedPhotoPansIt) {
  Retouch([](TFormBigIma& window) {
    for (int i = 0; i < 4; ++i) Click(window, "BIncZoom");
    QWidget& ima = *Child<QWidget>(window, "ima");
    const QPoint before = ima.pos();
    controltest::Press(ima, {100, 100});
    // The photo moves with the mouse: (90, 95) - (100, 100) = (-10, -5).
    controltest::SendMouse(ima, QEvent::MouseMove, {90, 95});
    EXPECT_EQ(ima.pos(), before + QPoint(-10, -5));
    Click(window, "BResetZoom");
    // After the reset the photo is fitted again, so it is back at the left or top edge.
    EXPECT_TRUE(ima.x() == 0 || ima.y() == 0);
  });
}

TEST_F(FormBigImaTest, AcceptingWithAnOpenSelectionKeepsTheWindowOpen) {
  // One answer is enough, because only the first btnOk meets an open selection. Once Bok has
  // closed it, the second click is accepted.
  dialogs.AnswerMessage(QMessageBox::Ok);
  const int result = Retouch([](TFormBigIma& window) {
    Click(window, "BredShow");
    Click(window, "btnOk");
    EXPECT_NE(window.result(), QDialog::Accepted);
    Click(window, "Bok");
    Click(window, "btnOk");
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(foundation::MessageTexts(dialogs),
            QStringList{QString::fromUtf8(TRetouchFrameModel::kSelectionOpen)});
  // The new area reaches the frame beside the stored one, and the frame counts as modified.
  EXPECT_EQ(StoredAreas().size(), 2u);
  EXPECT_TRUE(frame->Modified());
}

TEST_F(FormBigImaTest, CancellingOrClosingKeepsTheStoredAreas) {
  // Both ways out are tried on the same shared window: btnCancel, then the title bar's close
  // button. The second round also shows that the area dropped in the first does not come back.
  for (const bool titleBar : {false, true}) {
    const int result = Retouch([&](TFormBigIma& window) {
      Click(window, "BredShow");
      Click(window, "Bok");
      if (titleBar)
        window.FrameBarraSup1->btnClose->OnClick();
      else
        Click(window, "btnCancel");
    });
    EXPECT_EQ(result, QDialog::Rejected) << titleBar;
    EXPECT_EQ(StoredAreas(), album::TRedEyeList{kStored}) << titleBar;
  }
}

TEST_F(FormBigImaTest, RestoringAnUnchangedPhotoSaysSo) {
  dialogs.AnswerMessage(QMessageBox::Ok);
  Retouch([](TFormBigIma& window) {
    Click(window, "BresetEffects");
    EXPECT_TRUE(Model(window).Areas().empty());
    // The first click removed the stored area, so this one has nothing left to restore and raises
    // the message.
    Click(window, "BresetEffects");
  });
  EXPECT_EQ(foundation::MessageTexts(dialogs),
            QStringList{QString::fromUtf8(TRetouchFrameModel::kNotModified)});
}

TEST_F(FormBigImaTest, AFrameWithoutTheRedEyeEffectOpensWithAnEmptyList) {
  album::TEffectsManager::RemoveEffect<album::TRedEye>(frame);
  Retouch([](TFormBigIma& window) {
    EXPECT_TRUE(Model(window).Areas().empty());
    Click(window, "btnOk");
  });
  // Accepting an empty list is allowed and leaves the frame without areas.
  EXPECT_TRUE(StoredAreas().empty());
  EXPECT_FALSE(TWaitCursor::Busy());
}

TEST_F(FormBigImaTest, NothingOpensForABackgroundWithoutFileOrUnderTheHourglass) {
  // A background that was given no file has no photo to retouch, so the call returns false.
  album::TBackGround background;
  EXPECT_FALSE(TFormBigIma::Retouch(background));
  {
    // The hourglass lasts as long as this object, which the braces limit to one call.
    TWaitCursor wait;
    EXPECT_FALSE(TFormBigIma::Retouch(*frame));
  }
  EXPECT_TRUE(dialogs.ShownDialogs.empty());
}

TEST_F(FormBigImaTest, AZoomClickUnderTheHourglassDoesNothing) {
  Retouch([](TFormBigIma& window) {
    // Kept as a value, so that it still holds the fitted box after the photo is zoomed.
    const platform::TRect fitted = Model(window).Geometry().PaintBox();
    {
      TWaitCursor wait;
      Click(window, "BIncZoom");
    }
    EXPECT_EQ(Model(window).Geometry().PaintBox(), fitted);
    // The same click works once the hourglass is gone, which shows that the earlier one was
    // ignored rather than delayed or without effect.
    Click(window, "BIncZoom");
    EXPECT_NE(Model(window).Geometry().PaintBox(), fitted);
    EXPECT_FALSE(TWaitCursor::Busy());
  });
}

}  // namespace
}  // namespace editor
