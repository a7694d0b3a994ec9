/*
 * Exercises the resource tabs inside a whole editor window: background loading of the browsers,
 * which tabs stay, the toolbox, drops onto a page and the use counts of photos. Loading runs from
 * a queued dispatcher and the wait ticks from manual timers, so a test decides when each of them
 * moves on. The fixture installs both before it builds the window. Tests that need a document call
 * OpenAlbum first and then act on the facade's document directly, without mouse events.
 */
#include "editor/ui/resources/resource_tabs_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <chrono>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
#include "editor/ui/window/form_doc_he2.h"
#include "engine/raster/png_helpers.h"
#include "facade/facade_fixture.h"
#include "platform/manual_timer.h"
#include "platform/queued_dispatcher.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/drag_color.h"
#include "sources/drag/drag_object_color.h"
#include "sources/drag/drag_object_text.h"
#include "sources/drag/drag_text.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/ui/drag_button_view.h"
#include "sources/ui/thumbnail_view.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor::TBrowserKind;

class ResourceTabsPanelTest : public editortest::FacadeFixture {
 protected:
  // The application object has to exist before any widget, and the timer factory is set before the
  // window is built so that timers requested during its construction are already the manual ones.
  ResourceTabsPanelTest() {
    foundation::App();
    platform::SetTimerFactory(&Timers);
    Window.emplace(Facade);
    Window->Model().OnDiagnosticMail = [](const std::string&) {};
  }
  // The window goes before the project is closed, and the factory pointer is cleared here because
  // Timers, which it points to, is a member and dies after this body.
  ~ResourceTabsPanelTest() override {
    Window.reset();
    Facade.CloseProject();
    platform::SetTimerFactory(nullptr);
  }
  // The ASSERT at the end returns from this helper only; a test that calls it carries on after a
  // failure.
  void OpenAlbum() {
    editor::TLoadRequest request;
    request.File = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
    request.CollectionPages = {"c", "f", "m", "s"};
    Window->Model().SetRequest(request);
    Window->Model().OpenProject(false, dir_.path());
    ASSERT_NE(Facade.GetDocument(), nullptr);
  }
  editor::TResourceWait& Wait() { return Window->ResourceTabs().Wait(); }
  bool AllLoaded() { return Wait().AllLoaded(); }
  QTabWidget& Pager() { return *foundation::Child<QTabWidget>(*Window, "pgtemplates"); }
  QStringList Tabs() {
    QStringList tabs;
    for (int i = 0; i < Pager().count(); ++i) tabs << Pager().tabText(i);
    return tabs;
  }

  // Scoped is built from Dispatcher and has to be declared after it, so that it is also destroyed
  // first.
  platform::TQueuedDispatcher Dispatcher;
  platform::TScopedDispatcher Scoped{Dispatcher};
  platform::TManualTimers Timers;
  foundation::TScriptedDialogRunner Dialogs;
  // Optional so that the window can be built in the constructor body, once the timer factory is
  // set, and be reset before the project closes.
  std::optional<editor::TFormDocHE2> Window;
};

TEST_F(ResourceTabsPanelTest, TheWindowStaysDisabledUntilEveryBrowserHasLoaded) {
  OpenAlbum();
  ASSERT_FALSE(AllLoaded()) << "the browsers load in the background";
  // Time alone must not enable the window: nothing has been pumped from the dispatcher yet, so two
  // whole intervals pass with the browsers still loading.
  Timers.Advance(editor::TResourceWait::kWaitIntervalMs * 2);
  EXPECT_FALSE(Window->isEnabled());
  ASSERT_TRUE(Dispatcher.ProcessUntil([&] { return AllLoaded(); }, 20s));
  EXPECT_FALSE(Window->isEnabled()) << "until the next tick";
  // Finished loading is noticed by the wait's timer, so the window needs one more interval before
  // it is enabled.
  Timers.Advance(editor::TResourceWait::kWaitIntervalMs);
  EXPECT_TRUE(Window->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no hourglass left behind";
  EXPECT_EQ(Pager().currentWidget()->objectName(), QStringLiteral("tstapes")) << "a book";
  for (TBrowserKind kind : {TBrowserKind::Covers, TBrowserKind::Templates,
                            TBrowserKind::UserTemplates, TBrowserKind::Backgrounds})
    EXPECT_NE(Window->ResourceTabs().Browsers().Browser(kind), nullptr);
  EXPECT_EQ(
      Window->findChildren<sources::TThumbnailView*>(QStringLiteral("FrameEntradaSingle")).size(),
      8);
}

TEST_F(ResourceTabsPanelTest, OnlyTheTabsOfTheProductsCollectionsStay) {
  const QStringList all = Tabs();
  EXPECT_TRUE(all.contains(QStringLiteral("Máscaras")));
  // The third flag is the false one, and the masks tab is the one that goes.
  Window->SetResourceTabs(true, true, false, true);
  // Derived from the list taken before the call, so the captions and order of the remaining tabs
  // are checked too.
  QStringList expected = all;
  expected.removeAll(QStringLiteral("Máscaras"));
  EXPECT_EQ(Tabs(), expected);
  // Opened with the masks tab already gone: the wait must still complete, and opening must not
  // bring the tab back.
  OpenAlbum();
  ASSERT_TRUE(Dispatcher.ProcessUntil([&] { return AllLoaded(); }, 20s))
      << "the masks browser still reports";
  EXPECT_FALSE(Tabs().contains(QStringLiteral("Máscaras"))) << "absent until the program ends";
}

TEST_F(ResourceTabsPanelTest, TheToolboxHasItsThreeTextButtonsAndThePictureBox) {
  for (const char* label : {"LTexteMulti", "LtexteDef", "LTexteBubble", "LIma"})
    EXPECT_NE(foundation::Child<QLabel>(*Window, label), nullptr);
  const auto buttons = Window->findChildren<sources::TDragButtonView*>();
  ASSERT_EQ(buttons.size(), 4);
  for (auto* button : buttons) EXPECT_EQ(button->size(), QSize(49, 38));
}

TEST_F(ResourceTabsPanelTest, ATextDroppedFromTheToolboxBecomesTheSelectedMemo) {
  OpenAlbum();
  album::TDocument& document = *Facade.GetDocument();
  document.SetCurrentPageIndex(1);
  platform::TBitmap32 picture(49, 38);
  const sources::TDragText button(picture, 49, 38, sources::TDragText::tkMemo);
  const sources::TDragObjectText source(button);
  document.DragDrop(&source, 20, 20);
  // Asserted before the next line, which reads the first selected shape and needs one to exist.
  ASSERT_GT(document.GetSelectedCount(), 0);
  EXPECT_TRUE(dynamic_cast<album::TMemoShape*>(document.GetSelectedShape(0)));
  EXPECT_EQ(document.GetUndoCaption(), "Añadir texto");
  EXPECT_TRUE(Pager().isEnabled()) << "the drop's end gives the panel back";
}

TEST_F(ResourceTabsPanelTest, AColourOnASpreadAsksTheZoneAndACancelChangesNothing) {
  OpenAlbum();
  album::TDocument& document = *Facade.GetDocument();
  document.SetCurrentPageIndex(1);
  // The comparison is with the count before the drop, so it does not depend on what opening the
  // album recorded.
  const int undos = document.GetUndoCount();
  // Queued before the drop because the dialog is shown and answered inside DragDrop.
  Dialogs.AnswerDialog([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  sources::TDragColor swatch(50, 50);
  swatch.SetColor(0x000000FF);
  const sources::TDragObjectColor source(swatch);
  document.DragDrop(&source, 20, 20);
  EXPECT_EQ(Dialogs.ShownDialogs, std::vector<QString>{QStringLiteral("FormBkCfg")});
  EXPECT_EQ(document.GetUndoCount(), undos);
}

TEST_F(ResourceTabsPanelTest, TheExplorersPhotosShowHowOftenTheAlbumUsesThem) {
  OpenAlbum();
  album::TDocument& document = *Facade.GetDocument();
  document.SetConvertExtensions({".PNG"});
  const fs::path photo = dir_ / "photos" / "sea.png";
  fs::create_directories(photo.parent_path());
  // Enough pixels for its frames: the editor warns of none.
  platform::TBitmap32 picture(400, 300);
  picture.Clear(0xFF0000FF);
  engine::SaveBitmap32ToPngFile(picture, photo, false, 6);
  // Adds a frame to a page and loads the photo into it. The reference is taken before the move,
  // since the unique_ptr is empty once the page has the shape.
  const auto place = [&](int page) {
    auto frame = std::make_unique<album::TBitmapShape>();
    album::TBitmapShape& added = *frame;
    document.GetPage(page)->AddShape(std::move(frame));
    added.SetDocBounds(10, 10, 40, 30);
    document.LoadPhotoIntoFrame(added, photo.string(), false, 0);
  };
  // The first use exists before the explorer loads the file, so its viewer has to find the count
  // of 1 by itself; the second is read only after the notification and makes it 2.
  place(1);
  sources::TFrameEntradaSingle& explorer = Window->ResourceTabs().Explorer().FrameEntradaSingle1();
  explorer.LoadPhotoFiles({photo.string()});
  ASSERT_EQ(explorer.GetViewerCount(), 1);
  EXPECT_EQ(explorer.GetViewers()[0]->UseCount(), 1) << "set up as it joins";
  place(2);
  document.NotifyPhotoChanged(nullptr);
  EXPECT_EQ(explorer.GetViewers()[0]->UseCount(), 2);
  EXPECT_TRUE(explorer.GetViewers()[0]->ShowsBadge());
}

}  // namespace
