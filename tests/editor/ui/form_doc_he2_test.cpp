/*
 * Drives the editor window through its buttons, actions and events, and checks what becomes of the
 * album, the page list and the dialogs. The usual path is a window built over Facade, a request
 * handed to the window's model with SetRequest, and OpenProject to load it; the document is then
 * read back from Facade. Dialogs are answered by a scripted runner, whose answers must be queued
 * before the action that opens them. The window is a local of each test, while the property frame,
 * the preview and the size message are reached through GetInstance and shared. Tests that depend
 * on layout or activation let Qt process its events first.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QWheelEvent>
#include <functional>
#include <utility>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/alert_effect.h"
#include "album/shapes/bitmap_shape.h"
#include "control_events.h"
#include "editor/pages/list_view_pages.h"
#include "editor/ui/flipbook/flip_form_preview.h"
#include "editor/ui/pages/wnd_pages.h"
#include "editor/ui/properties/frame_bitmap_he.h"
#include "editor/ui/properties/frame_commands.h"
#include "editor/ui/window/form_doc_he2.h"
#include "editor/ui/window/form_msg_size.h"
#include "editor/view/view_overlay.h"
#include "engine/raster/png_helpers.h"
#include "engine/ui/qt_document_view.h"
#include "facade/facade_fixture.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "packages/package.h"
#include "sources/ui/frame_explorer_imas2_view.h"
#include "sources/ui/thumbnail_view.h"

namespace {

namespace fs = std::filesystem;

// Offers the steps the tests share: opening a book, pressing a control by its object name and
// placing a photo. The application object is made in the constructor, before a test can build a
// widget.
class FormDocHE2 : public editortest::FacadeFixture {
 protected:
  FormDocHE2() { foundation::App(); }
  // Runs after the test body has destroyed its window, so the project is closed with no window
  // left over it.
  ~FormDocHE2() override { Facade.CloseProject(); }

  static editor::TLoadRequest Request(editor::TLoadKind kind, const fs::path& file) {
    editor::TLoadRequest request;
    request.Kind = kind;
    request.File = file;
    return request;
  }

  // The window over a new book of a cover and four pages.
  album::TDocument& OpenBook(editor::TFormDocHE2& window) {
    const fs::path templateFile =
        MakeTemplate("boda", "id=T-1\r\nversion=1\r\n", {"SC", "EE", "EE", "EE", "EE"});
    window.Model().SetRequest(Request(editor::TLoadKind::NewAlbum, templateFile));
    window.Model().OpenProject(false, dir_.path());
    // An EXPECT, because gtest's ASSERT macros can stand only in functions that return void, and
    // this one returns the album.
    EXPECT_NE(Facade.GetDocument(), nullptr);
    return *Facade.GetDocument();
  }
  static void Click(editor::TFormDocHE2& window, const char* name) {
    foundation::Child<QPushButton>(window, name)->click();
  }
  // Fires the action itself, so no menu has to be opened to reach it.
  static void Trigger(editor::TFormDocHE2& window, const char* name) {
    foundation::Child<QAction>(window, name)->trigger();
  }
  // A frame of 100 x 80 mm on the page showing a photo of that many pixels, as the editor
  // imports it.
  album::TBitmapShape& PhotoFrame(album::TDocument& album, int page, int width, int height) {
    auto made = std::make_unique<album::TBitmapShape>();
    // The reference is taken before the pointer is moved into the page, which owns the frame from
    // then on. It stays good as long as the page keeps the shape.
    album::TBitmapShape& frame = *made;
    album.GetPage(page)->AddShape(std::move(made));
    // The frame is 100 mm wide, so a photo of 2400 pixels gives it about 610 pixels per inch and
    // one of 40 pixels about 10. That is how the callers choose between a good photo and a poor
    // one.
    frame.SetDocBounds(20, 20, 100, 80);
    platform::TBitmap32 photo(width, height);
    photo.Clear(0xFFFF0000);
    // The file is named by the width alone, so two photos of one width in the same test would
    // share a file.
    const fs::path file = dir_ / ("photo" + std::to_string(width) + ".png");
    engine::SaveBitmap32ToPngFile(photo, file, false, 6);
    album.LoadPhotoIntoFrame(frame, file.string(), false, 0);
    return frame;
  }
  static std::string Label(editor::TFormDocHE2& window) {
    return foundation::Child<QLabel>(window, "pg_lbl")->text().toStdString();
  }
};

TEST_F(FormDocHE2, TheNavigationBarGoesThroughThePagesAndNamesTheCurrentOne) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  const int last = album.GetPageCount() - 1;
  // The steps below go to page 2 and later to the last page, so the book needs at least three
  // pages.
  ASSERT_GT(last, 1);
  const struct {
    const char* Button;
    int Page;
  } steps[] = {{"btnnext", 1},    {"btnnext", 2},    {"BtnPrevia", 1}, {"btnultima", last},
               {"btnnext", last}, {"btnprimera", 0}, {"BtnPrevia", 0}};
  // The steps build on one another. The fifth presses next on the last page and the seventh
  // presses back on the first; both must leave the page where it is.
  for (const auto& step : steps) {
    Click(window, step.Button);
    EXPECT_EQ(album.GetCurrentPageIndex(), step.Page) << step.Button;
    EXPECT_EQ(Label(window), album.GetPage(step.Page)->GetTitle()) << step.Button;
    EXPECT_EQ(window.Model().Pages().FocusedIndex(), step.Page) << "the list follows";
  }
}

// Paging on lets the photos of the page left behind go; back on it, the view decodes them again
// at the size it shows them.
TEST_F(FormDocHE2, ThePageLeftBehindGivesItsPhotosBack) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  window.show();
  // Enough pixels for the frame: no warning.
  album::TBitmapShape& frame = PhotoFrame(album, 1, 2400, 1800);
  // Sends real mouse events to the middle of the button, which QPushButton::click() would not do.
  const auto press = [](QPushButton& button) {
    controltest::Press(button, button.rect().center());
    controltest::Release(button, button.rect().center());
  };
  press(*foundation::Child<QPushButton>(window, "btnnext"));
  ASSERT_EQ(album.GetCurrentPageIndex(), 1);
  // The photo must be there first, or finding it gone after the next step would prove nothing.
  ASSERT_NE(frame.Photo(), nullptr);
  press(*foundation::Child<QPushButton>(window, "btnnext"));
  EXPECT_EQ(album.GetCurrentPageIndex(), 2);
  // Both the photo itself and the copy made for the view have to go.
  EXPECT_EQ(frame.Photo(), nullptr);
  EXPECT_EQ(frame.ViewPhoto(), nullptr);
  press(*foundation::Child<QPushButton>(window, "BtnPrevia"));
  // Painted anew at another zoom.
  press(
      *foundation::Child<QPushButton>(*foundation::Child<QToolBar>(window, "tbMain"), "btnZoomin"));
  // grab() paints the viewport at once, without waiting for the event loop, and it is the painting
  // that asks for the photo.
  window.findChild<engine::TQtDocumentView*>()->viewport()->grab();
  EXPECT_NE(frame.ViewPhoto(), nullptr) << "decoded again, at the size the view shows it";
}

// The pointer over the red alert of a photo too small for its frame shows why, in a balloon.
TEST_F(FormDocHE2, HoveringAResolutionAlertShowsItsHintInABalloon) {
  for (const char* icon : {album::TAlertEffect::kAmberIcon, album::TAlertEffect::kRedIcon}) {
    platform::TBitmap32 picture(12, 12);
    picture.Clear(0xFFFF0000);
    // The folder is taken from the icon's whole path, so an icon name that includes a subfolder
    // works too.
    fs::create_directories((dir_ / "icons" / icon).parent_path());
    engine::SaveBitmap32ToPngFile(picture, dir_ / "icons" / icon, true, 6);
  }
  album::TAlertEffect::LoadIcons(dir_ / "icons");
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  window.show();
  album.SetCurrentPage(1);
  foundation::TScriptedDialogRunner dialogs;
  // PhotoFrame raises the warning while it loads the photo, so the answer has to be waiting before
  // that call.
  dialogs.AnswerDialog([](QDialog&) { return QDialog::Accepted; });
  album::TBitmapShape& frame = PhotoFrame(album, 1, 40, 30);
  EXPECT_EQ(dialogs.ShownDialogs, std::vector<QString>{QStringLiteral("FormAlertLowRes")})
      << "the editor warns of the poor photo";
  ASSERT_EQ(frame.Hint(), album::TBitmapShape::kBadResolutionHint);
  QWidget& viewport = *window.findChild<engine::TQtDocumentView*>()->viewport();
  viewport.grab();
  // The icon sits in the frame's top-right corner.
  const platform::TFloatPoint corner = *frame.LocalToScreen({frame.DocWidth(), 0});
  // The icons written above are 12 pixels square, so 6 to the left of the corner and 6 below it is
  // the middle of the icon.
  const QPoint over(static_cast<int>(corner.X) - 6, static_cast<int>(corner.Y) + 6);
  controltest::SendMouse(viewport, QEvent::MouseMove, over, Qt::NoButton);
  auto* balloon = window.findChild<QWidget*>("BalloonHint");
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->isVisible());
  EXPECT_EQ(foundation::Child<QLabel>(*balloon, "BalloonText")->text().toStdString(),
            album::TBitmapShape::kBadResolutionHint);
  // The balloon's geometry is in screen coordinates, so the pointer's position is converted to
  // them before comparing.
  EXPECT_GT(balloon->geometry().top(), viewport.mapToGlobal(over).y()) << "below the pointer";
  // The middle of the frame is still over the same shape but far from the icon, so the hint must
  // belong to the icon and not to the whole photo.
  const platform::TFloatPoint centre =
      *frame.LocalToScreen({frame.DocWidth() / 2, frame.DocHeight() / 2});
  controltest::SendMouse(viewport, QEvent::MouseMove,
                         QPoint(static_cast<int>(centre.X), static_cast<int>(centre.Y)),
                         Qt::NoButton);
  EXPECT_FALSE(balloon->isVisible()) << "over the photo, off the icon";
  // The icons were loaded through a static call and do not go away with the window, so they are
  // released here for the tests that follow.
  album::TAlertEffect::ReleaseIcons();
}

TEST_F(FormDocHE2, ZoomButtonsAndItemsScaleThePage) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  Trigger(window, "miAnchoPagina");
  EXPECT_FLOAT_EQ(album.ZoomPercent(), 100);
  // The property frame's framing tab has zoom buttons of the same names.
  QToolBar& toolbar = *foundation::Child<QToolBar>(window, "tbMain");
  foundation::Child<QPushButton>(toolbar, "btnZoomin")->click();
  // One step in multiplies by 1.1, and one step out divides by it: 110 / 1.1 is 100 again, where
  // taking off ten percent would give 99.
  EXPECT_NEAR(album.ZoomPercent(), 110, 0.1);
  foundation::Child<QPushButton>(toolbar, "btnZoomOut")->click();
  EXPECT_NEAR(album.ZoomPercent(), 100, 0.1);
  Trigger(window, "miAumentarZoom");
  EXPECT_NEAR(album.ZoomPercent(), 110, 0.1);
  Trigger(window, "miReducirZoom");
  EXPECT_NEAR(album.ZoomPercent(), 100, 0.1);
  Trigger(window, "miTamanoReal");
  // The scale is in pixels per millimetre, and an inch has 25.4 of them: a screen of 96 dots per
  // inch gives about 3.78.
  EXPECT_FLOAT_EQ(album.Scale(), window.logicalDpiX() / 25.4f);
}

// Acts on each event of a type before the window's own handlers see it.
class TBeforeEvent : public QObject {
 public:
  TBeforeEvent(QObject& target, QEvent::Type type, std::function<void()> action)
      : FType(type), FAction(std::move(action)) {
    // Qt hands an event to the filters of an object before the object itself. The filter ends when
    // this object is destroyed, so it must live as long as it is needed.
    target.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // An empty action is allowed and does nothing.
    if (event->type() == FType && FAction) FAction();
    // False lets the event go on to the window; true would swallow it and the window would never
    // see its activation.
    return false;
  }

 private:
  QEvent::Type FType;
  std::function<void()> FAction;
};

TEST_F(FormDocHE2, TheFirstActivationAfterALoadFitsTheFirstPageOnce) {
  editor::TFormDocHE2 window(Facade);
  // The album is elsewhere and zoomed in whenever the window comes up: only the window's own
  // fit brings the first page back, fitted.
  int activations = 0;
  // Lets the test switch the disturbance off later while the filter stays installed.
  bool unsettle = true;
  const TBeforeEvent elsewhere(window, QEvent::WindowActivate, [&] {
    album::TDocument* album = Facade.GetDocument();
    // Activations that come before there is an album are neither disturbed nor counted.
    if (!album || !unsettle) return;
    ++activations;
    // Page 2 at 250 percent is a state that the fit cannot leave behind, so page 0 at a smaller
    // zoom must come from the window.
    album->SetCurrentPage(2);
    album->SetZoomPercent(250);
  });
  album::TDocument& album = OpenBook(window);
  // Delivers the activation that showing the window has left pending.
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.isActiveWindow()) << "the shown window was activated";
  ASSERT_EQ(activations, 1) << "activated once the album was there";
  EXPECT_EQ(album.GetCurrentPageIndex(), 0);
  // The zoom is kept before fitting again by hand. If the second fit changes nothing, the window
  // had already fitted the page.
  const float fitted = album.ZoomPercent();
  album.ZoomFit();
  EXPECT_FLOAT_EQ(album.ZoomPercent(), fitted) << "the cover does not fit at its size";
  EXPECT_LT(fitted, 250);

  // From here the filter leaves the album alone, so a change of page or zoom could come only from
  // the window fitting it a second time.
  unsettle = false;
  Click(window, "btnnext");
  Trigger(window, "miAumentarZoom");
  QEvent activate(QEvent::WindowActivate);
  // sendEvent delivers the activation before it returns, so the checks need no event loop.
  QApplication::sendEvent(&window, &activate);
  EXPECT_EQ(album.GetCurrentPageIndex(), 1) << "once per load";
  EXPECT_NEAR(album.ZoomPercent(), fitted * 1.1f, 0.1) << "once per load";
}

// Counts the pixels that differ. Bitmaps of different sizes give -1, which fails both kinds of
// check made below: equal to 0 and greater than 1000.
int DifferentPixels(const platform::TBitmap32& a, const platform::TBitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int different = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) different += a.Pixel(x, y) != b.Pixel(x, y);
  return different;
}

// The margins, the shading and the fold are drawn on the page view alone: a print, an export
// or a thumbnail of the same page never shows them.
TEST_F(FormDocHE2, OnlyThePageViewOnScreenGetsTheOverlay) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  album.SetShowMargins(true);
  album.SetSemiTranspMargins(true);
  Click(window, "btnnext");
  album.ClearSelection();
  album::TPage& page = *album.GetCurrentPage();
  // Paints the document as the page view does, but into a bitmap of fixed size, so that two
  // paintings can be compared pixel by pixel.
  const auto screen = [&] {
    platform::TBitmap32 view(640, 480);
    album.Paint(view, view.BoundsRect());
    return view;
  };
  const auto outputs = [&] {
    platform::TBitmap32 exported;
    album.RenderPageShape(page, exported, false, 72);
    // Marking the page modified makes its thumbnail out of date, so that the next line gets one
    // drawn under the present conditions and not an earlier one.
    page.SetModified(true);
    // The pair holds copies, so the thumbnail of the first call can still be compared after the
    // second.
    return std::pair(exported, *page.GetThumbnail());
  };
  const platform::TBitmap32 shown = screen();
  const auto [exported, thumbnail] = outputs();

  // Takes the hook off and keeps it. The same page painted without it is the plain picture that
  // everything is measured against.
  const album::TPage::TPaintedEvent hook = std::exchange(album.OnPagePainted, nullptr);
  const platform::TBitmap32 plain = screen();
  platform::TBitmap32 expected = plain;
  // The expected view is made by hand: the overlay drawn over a copy of the plain page.
  editor::TViewOverlay::PaintPage(page, expected);
  // Guards the comparisons that follow: if the overlay drew nothing, they would all hold without
  // proving anything.
  EXPECT_GT(DifferentPixels(plain, expected), 1000) << "the overlay shows on this page";
  EXPECT_EQ(DifferentPixels(shown, expected), 0) << "the view has the overlay exactly";
  const auto [exportedPlain, thumbnailPlain] = outputs();
  EXPECT_EQ(DifferentPixels(exported, exportedPlain), 0) << "no overlay in an export";
  EXPECT_EQ(DifferentPixels(thumbnail, thumbnailPlain), 0) << "no overlay in a thumbnail";
  // The hook must be back before the last check, which would otherwise pass for want of a hook and
  // not because of the page's own setting.
  album.OnPagePainted = hook;

  page.SetNoOverlay(true);
  EXPECT_EQ(DifferentPixels(screen(), plain), 0) << "a page kept free of the overlay";
}

TEST_F(FormDocHE2, MaximizarOpensTheOrganiserAndTheListTakesItsOrder) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  foundation::TScriptedDialogRunner dialogs;
  // This runs while the organiser is open, so it sees the editor's list in its waiting state and
  // can reorder the album as a user would.
  dialogs.AnswerDialog([&](QDialog& dialog) {
    EXPECT_FALSE(window.Model().Pages().ViewEnabled()) << "the editor's list waits";
    EXPECT_EQ(static_cast<editor::TWNDPages&>(dialog).Pages()->ImageCount(), album.GetPageCount());
    album.MovePage(2, 3);
    return QDialog::Accepted;
  });
  // The page is remembered by its address, as the move changes its index from 2 to 3 but not the
  // object.
  const album::TPage* moved = album.GetPage(2);
  // The colour frame has a button of the same name.
  QWidget& pages = *foundation::Child<QWidget>(window, "tspages");
  foundation::Child<QPushButton>(pages, "JvXPButton1")->click();
  EXPECT_EQ(dialogs.ShownDialogs, (std::vector<QString>{"WNDPages"}));
  EXPECT_EQ(album.GetPage(3), moved);
  EXPECT_TRUE(window.Model().Pages().ViewEnabled());
  EXPECT_EQ(window.Model().Pages().ImageCount(), album.GetPageCount());
}

TEST_F(FormDocHE2, RollingASidePanelUpOrDownFitsThePage) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  QCoreApplication::processEvents();
  auto& splitter = *window.findChild<QSplitter*>();
  // The panel's place in the splitter is looked up, so the test does not depend on the order of
  // the panels.
  const int resources = splitter.indexOf(foundation::Child<QWidget>(window, "pgtemplates"));
  const auto resize = [&](int width) {
    // Zooming in first takes the album out of the fitted mode. Mode 0 afterwards therefore means
    // that the resize fitted the page, and mode 2 that it left the zoom alone.
    Trigger(window, "miAumentarZoom");
    QList<int> sizes = splitter.sizes();
    sizes[resources] = width;
    splitter.setSizes(sizes);
    QCoreApplication::processEvents();
  };
  resize(0);
  EXPECT_EQ(album.ZoomMode(), 0) << "rolled up";
  resize(300);
  EXPECT_EQ(album.ZoomMode(), 0) << "rolled down";
  // From 300 to 280 the panel is open before and after, unlike the two steps above, which go to
  // zero and back from it.
  resize(280);
  EXPECT_EQ(album.ZoomMode(), 2) << "a wider or narrower panel is no roll";
}

// Shift turns the wheel sideways, which the browser alone would not do.
TEST_F(FormDocHE2, TheWheelWithShiftScrollsThePhotoExplorerSideways) {
  editor::TFormDocHE2 window(Facade);
  window.show();
  QCoreApplication::processEvents();
  auto& explorer = *window.findChild<sources::TFrameExplorerImas2View*>();
  // The explorer sits on one of the tabs, and its tab has to be in front for its viewport to be
  // shown and laid out.
  auto& tabs = *window.findChild<QTabWidget*>("pgtemplates");
  for (int i = 0; i < tabs.count(); ++i)
    if (tabs.widget(i)->isAncestorOf(&explorer)) tabs.setCurrentIndex(i);
  QCoreApplication::processEvents();
  QAbstractScrollArea& browser = *explorer.FrameEntradaSingle1;
  // The ranges are set by hand so that both bars have room to move whatever the browser holds, and
  // a bar that stays at 0 does so by choice.
  for (QScrollBar* bar : {browser.verticalScrollBar(), browser.horizontalScrollBar()}) {
    bar->setRange(0, 1000);
    bar->setSingleStep(5);
    bar->setValue(0);
  }
  QWidget& viewport = *browser.viewport();
  const QPoint local = viewport.rect().center();
  // The cursor itself goes to the same spot, so that its position agrees with the one in the
  // event.
  QCursor::setPos(viewport.mapToGlobal(local));
  // An angle of -120 is one notch of an ordinary wheel, turned towards the user. It is given as
  // vertical, so the Shift modifier alone makes it sideways.
  QWheelEvent wheel(local, viewport.mapToGlobal(local), {}, {0, -120}, Qt::NoButton,
                    Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&viewport, &wheel);
  // One notch moves the system's number of lines by single steps of 5: with the usual 3 lines, the
  // value becomes 15.
  EXPECT_EQ(browser.horizontalScrollBar()->value(), QApplication::wheelScrollLines() * 5);
  EXPECT_EQ(browser.verticalScrollBar()->value(), 0);
}

TEST_F(FormDocHE2, PageNumbersAreOneStepTheUndoButtonsName) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  auto* undo = foundation::Child<QPushButton>(window, "btnUndo");
  auto* redo = foundation::Child<QPushButton>(window, "btnRedo");
  EXPECT_FALSE(undo->isEnabled());
  // With nothing to undo, the item carries its bare name; once there is a step, the name of the
  // step follows in brackets.
  EXPECT_EQ(foundation::Child<QAction>(window, "miDeshacer")->text(), QStringLiteral("Deshacer"));

  Trigger(window, "miInferiorCentro");
  EXPECT_EQ(album.PageNumberPosition(), 3);
  // The numbering is set on the album and on each of its pages, yet it must count as one step.
  for (int i = 0; i < album.GetPageCount(); ++i) EXPECT_EQ(album.GetPage(i)->ShowPageNumbers(), 3);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->toolTip(), QStringLiteral("Deshacer acción \"Numeración de página\""));
  EXPECT_EQ(foundation::Child<QAction>(window, "miDeshacer")->text(),
            QStringLiteral("Deshacer (Numeración de página)"));

  Click(window, "btnUndo");
  // A single undo empties the list, which shows that the pages did not each leave a step of their
  // own.
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_EQ(foundation::Child<QAction>(window, "miRehacer")->text(),
            QStringLiteral("Rehacer (Numeración de página)"));
  Trigger(window, "miRehacer");
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
}

TEST_F(FormDocHE2, GuidesAndMovementItemsSetTheAlbum) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  // Each row gives all three settings after its item is triggered, and the rows build on one
  // another. The guide styles replace each other, while snapping and stepped rotation are
  // switches: miRotacionPasos sets the step to 5 in the second row and back to 0 in the fifth.
  const struct {
    const char* Item;
    engine::THelperMethod Method;
    bool Snap;
    float Step;
  } cases[] = {{"miRejilla", engine::hmDots, false, 0},
               {"miRotacionPasos", engine::hmDots, false, 5},
               {"miAjustarGuia", engine::hmDots, true, 5},
               {"miCuadricula", engine::hmPattern, true, 5},
               {"miRotacionPasos", engine::hmPattern, true, 0},
               {"miGuiaNinguna", engine::hmNone, true, 0},
               {"miAjustarGuia", engine::hmNone, false, 0}};
  for (const auto& c : cases) {
    Trigger(window, c.Item);
    EXPECT_EQ(album.HelperMethod(), c.Method) << c.Item;
    EXPECT_EQ(album.SnapToGrid(), c.Snap) << c.Item;
    EXPECT_EQ(album.StepAngle(), c.Step) << c.Item;
  }
}

TEST_F(FormDocHE2, TheAlbumsAlertsAndThePropertyFramesWindowsAreHookedUp) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  EXPECT_NE(album.AlertDialogs(), nullptr);
  editor::TFrameBitmapHE& frame = *editor::TFrameBitmapHE::GetInstance();
  EXPECT_TRUE(frame.Commands().OnRetouch());
  // An ASSERT, because the handler is called on the next line.
  ASSERT_TRUE(frame.OnTextSizeAdvice);
  frame.OnTextSizeAdvice();
  EXPECT_TRUE(editor::TFormMsgSize::GetInstance().isVisible());
  // The message window is shared and would stay on screen after this test, so it is closed here.
  editor::TFormMsgSize::GetInstance().close();
  window.Model().CloseDocument();
  // With the document closed there is no current page left to name.
  EXPECT_EQ(foundation::Child<QLabel>(window, "pg_lbl")->text(), QString());
}

TEST_F(FormDocHE2, ThePageListsMenuSwapsTheFocusedPageWhereTheListAllows) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  editor::TListViewPages& pages = window.Model().Pages();
  auto* list = foundation::Child<QWidget>(window, "lvPages");
  auto* up = foundation::Child<QAction>(window, "MSubPos");
  auto* down = foundation::Child<QAction>(window, "MBajPos");
  for (int index = 0; index < pages.ItemCount(); ++index) {
    pages.Click(index);
    // The signal is emitted directly in place of a right-click. Its handler decides which items
    // the menu shows for the focused page.
    emit list->customContextMenuRequested(QPoint(1, 1));
    // At the first page this asks about position -1, and below, at the last one, about a position
    // past the end, so the edges of the list are covered as well.
    EXPECT_EQ(up->isVisible(), pages.CanMovePage(index, index - 1)) << index;
    EXPECT_EQ(down->isVisible(), pages.CanMovePage(index, index + 1)) << index;
  }
  // The first page that may move down is searched for, since not all pages can be swapped. The
  // loop ends as soon as one is found, and -1 is left if there is none.
  int from = -1;
  for (int index = 0; index < pages.ItemCount() && from < 0; ++index)
    if (pages.CanMovePage(index, index + 1)) from = index;
  ASSERT_GE(from, 0) << "a book has pages to swap";
  const album::TPage* moved = album.GetPage(from);
  pages.Click(from);
  emit list->customContextMenuRequested(QPoint(1, 1));
  down->trigger();
  // The page is followed by its address: it must now stand one place further down.
  EXPECT_EQ(album.GetPage(from + 1), moved);
}

TEST_F(FormDocHE2, ThePreviewOpensOnTheCurrentPageAndGivesTheListBack) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  Click(window, "btnnext");
  Click(window, "Previsualizar");
  editor::TFormPreview& preview = editor::TFormPreview::GetInstance();
  EXPECT_TRUE(preview.isVisible());
  // The list stops being active while the preview has the book, and must be active again once the
  // preview closes.
  EXPECT_FALSE(window.Model().Pages().Active()) << "no thumbnails while the book is lent";
  EXPECT_EQ(album.GetCurrentPageIndex(), 1);
  // The preview is shared between tests, so this also keeps it from staying open.
  preview.btnokClick();
  EXPECT_FALSE(preview.isVisible());
  EXPECT_TRUE(window.Model().Pages().Active());
}

TEST_F(FormDocHE2, TheShapeMenuAndTheDeleteKeyActOnTheEditedShape) {
  editor::TFormDocHE2 window(Facade);
  album::TDocument& album = OpenBook(window);
  Click(window, "btnnext");
  album::TPage& page = *album.GetCurrentPage();
  auto photo = std::make_unique<album::TBitmapShape>();
  album::TBitmapShape& added = *photo;
  page.AddShape(std::move(photo));
  added.SetDocBounds(10, 10, 40, 30);
  // Counted after the photo was added, so that deleting it must give exactly one less.
  const int shapes = page.GetShapeCount();
  // Makes the new photo the edited shape, the one the menu and the Delete key act on.
  editor::TFrameBitmapHE::GetInstance()->SetShape(&added);

  // A right-click on the page, delivered as Qt delivers one to the widget under the pointer:
  // the press, then the request of a menu.
  QWidget* panel = foundation::Child<QWidget>(window, "pnlDocument");
  // Lets the layout settle before positions are read from it.
  QCoreApplication::processEvents();
  const QPoint inWindow = panel->mapTo(&window, panel->rect().center());
  // Finds the innermost widget at that point, which is where Qt would deliver the click. The point
  // is then converted from the window's coordinates to that widget's.
  QWidget* under = window.childAt(inWindow);
  ASSERT_NE(under, nullptr);
  ASSERT_TRUE(panel->isAncestorOf(under)) << "the page view is under the pointer";
  const QPoint at = under->mapFrom(&window, inWindow);
  QMouseEvent press(QEvent::MouseButtonPress, at, under->mapToGlobal(at), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(under, &press);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, under->mapToGlobal(at));
  QApplication::sendEvent(under, &request);
  auto* menu = foundation::Child<QMenu>(window, "PUMDoc");
  EXPECT_TRUE(menu->isVisible());
  // The menu is closed before the key events, so that it does not stand in their way.
  menu->close();

  // The page view is the panel's direct child and gets the keys itself, so the test does not
  // depend on where the focus is.
  QWidget* view = panel->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(view, nullptr);
  // Another key goes first, to show that it is Delete and not just a key release that removes the
  // shape.
  QKeyEvent other(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(view, &other);
  EXPECT_EQ(page.GetShapeCount(), shapes);
  QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(view, &del);
  EXPECT_EQ(page.GetShapeCount(), shapes - 1);
}

TEST_F(FormDocHE2, OpensAProjectEditsItSavesAndCloses) {
  const fs::path templateFile = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  const fs::path target = dir_ / "viaje.nvc2";
  foundation::TScriptedDialogRunner dialogs;
  editor::TFormDocHE2 window(Facade);
  bool terminated = false;
  // Replaced by a flag, so the test can see that the window asked for the program to end.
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
  // Asks for two pages more than the template gave. The check after reopening requires just a
  // higher count than before.
  album.SetPageCount(pages + 2, nullptr, true);
  album.SetModified(true);

  // Queued before the save button is pressed. It picks the target in the file dialog as a user
  // would and accepts it.
  dialogs.AnswerDialog([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(target.string()));
    return static_cast<int>(QDialog::Accepted);
  });
  foundation::Child<QPushButton>(window, "Guardar")->click();
  ASSERT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(window.Model().CurrentFile(), target);
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("viaje")));
  EXPECT_EQ(dialogs.ShownDialogs, std::vector<QString>{QStringLiteral("SaveDialog")});

  // The album was saved just above, so closing must go through without a question and take the
  // document with it.
  window.close();
  EXPECT_TRUE(terminated);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(Facade.GetDocument(), nullptr);
  EXPECT_TRUE(foundation::MessageTexts(dialogs).isEmpty()) << "nothing left to ask";

  // The same window is used again, this time to load the saved file, which proves that the added
  // pages were written to it.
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
  // Nothing has been edited here: a new album that was never saved is enough to be asked about.
  dialogs.AnswerMessage(QMessageBox::Cancel);
  window.close();
  // Cancel has to stop the closing altogether, so both the window and the document are still
  // there.
  EXPECT_TRUE(window.isVisible());
  EXPECT_NE(Facade.GetDocument(), nullptr);
  EXPECT_EQ(foundation::MessageTexts(dialogs),
            QStringList{QStringLiteral("El proyecto ha cambiado ¿desea guardar cambios?")});
}

TEST_F(FormDocHE2, TheTitleShortensTheNameInItsMiddleAndKeepsTheProduct) {
  editor::TFormDocHE2 window(Facade);
  // The width of the window decides how much of the name fits, so it is fixed before a title is
  // set.
  window.resize(400, 300);
  const std::string product = "    [Álbum 30x30]";
  window.SetTitle(" viaje", product);
  // A short name fits and is shown whole, with the product directly after it.
  EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" viaje    [Álbum 30x30]")));

  // A folder name of 200 letters cannot fit in 400 pixels, so the title has to be shortened.
  const std::string folder(200, 'c');
  window.SetTitle(" \\\\servidor\\" + folder + "\\vacaciones", product);
  const QString title = window.windowTitle();
  EXPECT_TRUE(title.startsWith(QStringLiteral(" v."))) << title.toStdString();
  EXPECT_TRUE(title.endsWith(QStringLiteral("vacaciones    [Álbum 30x30]"))) << title.toStdString();
  // The gap in the middle is marked with the single ellipsis character U+2026, not with three
  // dots.
  EXPECT_TRUE(title.contains(QChar(0x2026))) << title.toStdString();
  // The title is measured in the window's font and may exceed the window's 400 pixels by less than
  // 20.
  EXPECT_LT(QFontMetrics(window.font()).horizontalAdvance(title), 400 + 20);
}

TEST_F(FormDocHE2, TheHelpAndCustomerAreaItemsGoToTheirCallers) {
  editor::TFormDocHE2 window(Facade);
  // Both handlers write to one list, so its contents show which item reached which handler, and in
  // what order.
  std::vector<std::string> asked;
  window.OnUserGuide = [&] { asked.push_back("manual"); };
  window.OnCustomerArea = [&] { asked.push_back("area"); };
  foundation::Child<QAction>(window, "miIr")->trigger();
  foundation::Child<QAction>(window, "miGuia")->trigger();
  EXPECT_EQ(asked, (std::vector<std::string>{"area", "manual"}));
  EXPECT_TRUE(foundation::Child<QAction>(window, "miRecordatorio")->isChecked());
}

}  // namespace
