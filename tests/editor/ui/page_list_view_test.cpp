/*
 * Drives the page list with synthetic mouse and key events and checks the effect on the document:
 * which page is current, what the pages are called and in which order they stand. The fixture ties
 * a four-page document to a list model and the model to the view, and most checks read the order
 * back as one string of names. Events are sent synchronously, so results can be checked right
 * after each gesture. The last test runs the same drag inside the modal organiser and checks that
 * the editor's own list catches up.
 */
#include "editor/ui/pages/page_list_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "album/album_test_support.h"
#include "editor/pages/list_view_pages.h"
#include "editor/ui/pages/wnd_pages.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "ui/ui_test_app.h"

namespace editor {
namespace {

void Mouse(QWidget& widget, QEvent::Type type, QPoint at) {
  // Qt reports the buttons still held after the event, so a release carries none while a press or
  // move carries the left one.
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

void DragAndDrop(QWidget& widget, QPoint from, QPoint to) {
  Mouse(widget, QEvent::MouseButtonPress, from);
  // A single move jumps straight to the target, so the two points must lie far enough apart to
  // count as a drag.
  Mouse(widget, QEvent::MouseMove, to);
  Mouse(widget, QEvent::MouseButtonRelease, to);
}

class PageListViewTest : public albumtest::AlbumTest {
 protected:
  PageListViewTest() {
    Document().SetUseCopyPasteManager(false);
    albumtest::AddPages(Document(), {"DC", "EE", "EE", "EE"});
    for (int i = 0; i < 4; ++i) Document().GetPage(i)->SetName("page" + std::to_string(i));
    pages_.SetDocument(&Document());
    pages_.RefreshThumbnails(0, {});
    view_.resize(2 * view_.ItemRect(0).width() + 4, 600);  // two items a row
    view_.SetPages(&pages_);
  }
  // Detaches the view from the model while both members still exist.
  ~PageListViewTest() override { view_.SetPages(nullptr); }

  // Each name is followed by a space, the last one too, so expected strings end in a space.
  std::string Names() {
    std::string names;
    for (int i = 0; i < Document().GetPageCount(); ++i)
      names += Document().GetPage(i)->Name() + " ";
    return names;
  }

  // Comes before view_, since a widget can't be built without an application object.
  QApplication& app_ = foundation::App();
  TListViewPages pages_;
  TPageListView view_;
};

TEST_F(PageListViewTest, AClickGoesToThePage) {
  Mouse(view_, QEvent::MouseButtonPress, view_.ItemRect(3).center());
  Mouse(view_, QEvent::MouseButtonRelease, view_.ItemRect(3).center());
  EXPECT_EQ(Document().GetCurrentPageIndex(), 3);
  EXPECT_EQ(pages_.FocusedIndex(), 3);
}

TEST_F(PageListViewTest, ADoubleClickEditsTheCaptionInPlace) {
  const struct {
    const char* Name;
    Qt::Key Key;  // Qt::Key_unknown: the box loses the focus
    const char* Names;
  } cases[] = {{"return names the page", Qt::Key_Return, "page0 page1 viaje page3 "},
               {"escape keeps the name", Qt::Key_Escape, "page0 page1 page2 page3 "},
               {"leaving the box names the page", Qt::Key_unknown, "page0 page1 viaje page3 "}};
  for (const auto& c : cases) {
    // The cases share one document, so the name left by the case before is put back first.
    Document().GetPage(2)->SetName("page2");
    view_.show();
    Mouse(view_, QEvent::MouseButtonDblClick, view_.ItemRect(2).center());
    QLineEdit* editor = view_.CaptionEditor();
    ASSERT_NE(editor, nullptr) << c.Name;
    EXPECT_EQ(editor->text().toStdString(), pages_.ItemCaption(2)) << c.Name;
    editor->setText(QStringLiteral("viaje"));
    if (c.Key == Qt::Key_unknown) {
      view_.setFocus();
      emit editor->editingFinished();
    } else {
      QKeyEvent key(QEvent::KeyPress, c.Key, Qt::NoModifier);
      QApplication::sendEvent(editor, &key);
    }
    EXPECT_EQ(view_.CaptionEditor(), nullptr) << c.Name;
    EXPECT_EQ(Names(), c.Names) << c.Name;
  }
}

// Page 1 takes the place of the nearest item, 3; pages 2 and 3 move up by one, and the moved page
// becomes the current one.
TEST_F(PageListViewTest, DroppingBeyondTheLastItemMovesThePageToTheEnd) {
  const QPoint below = view_.ItemRect(3).bottomRight() + QPoint(40, 200);
  EXPECT_EQ(view_.ItemAt(below), 3) << "the nearest item";
  DragAndDrop(view_, view_.ItemRect(1).center(), below);
  EXPECT_EQ(Names(), "page0 page2 page3 page1 ");
  EXPECT_EQ(Document().GetCurrentPageIndex(), 3);
}

// Tried both ways: the cover dragged onto another page, and another page dragged onto the cover.
TEST_F(PageListViewTest, TheCoverStaysWhereItIs) {
  DragAndDrop(view_, view_.ItemRect(0).center(), view_.ItemRect(2).center());
  DragAndDrop(view_, view_.ItemRect(2).center(), view_.ItemRect(0).center());
  EXPECT_EQ(Names(), "page0 page1 page2 page3 ");
}

TEST_F(PageListViewTest, TheOrganiserReordersAndTheEditorsListTakesItsPictures) {
  foundation::TScriptedDialogRunner dialogs;
  // Both answers are queued beforehand because Maximize runs the dialog and returns only once it
  // has been answered.
  for (int opening = 0; opening < 2; ++opening)
    dialogs.AnswerDialog([&](QDialog& dialog) {
      auto& organiser = static_cast<TWNDPages&>(dialog);
      EXPECT_FALSE(pages_.ViewEnabled()) << "the editor's list waits";
      EXPECT_FALSE(view_.isEnabled());
      TPageListView& list = *foundation::Child<TPageListView>(organiser, "lvPages");
      EXPECT_EQ(organiser.Pages()->ImageCount(), Document().GetPageCount());
      list.resize(1000, 600);
      DragAndDrop(list, list.ItemRect(1).center(), list.ItemRect(2).center());
      return QDialog::Accepted;
    });
  TWNDPages::Maximize(pages_, Document());
  EXPECT_EQ(Names(), "page0 page2 page1 page3 ");
  TWNDPages::Maximize(pages_, Document());
  // The same drag swaps the middle pages back, which works out only if the organiser starts from
  // the order the first opening left.
  EXPECT_EQ(Names(), "page0 page1 page2 page3 ") << "the second opening sees the new order";
  EXPECT_TRUE(pages_.ViewEnabled());
  EXPECT_TRUE(view_.isEnabled());
  const TListViewPages& organiser = *TWNDPages::GetInstance().Pages();
  // Stops the test here if the counts differ, as the loop below uses one index for both lists.
  ASSERT_EQ(pages_.ImageCount(), organiser.ImageCount());
  for (int i = 0; i < pages_.ImageCount(); ++i)
    EXPECT_EQ(pages_.Image(i)->Bitmap.Pixel(10, 10), organiser.Image(i)->Bitmap.Pixel(10, 10));
  EXPECT_EQ(dialogs.ShownDialogs, (std::vector<QString>{"WNDPages", "WNDPages"}));
}

}  // namespace
}  // namespace editor
