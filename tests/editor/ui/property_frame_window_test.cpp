// The property frame in the editor window as the program builds it, at 1024 x 768: shapes are
// chosen by clicks on the page and edited through the controls under the pointer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../../foundation/ui/ui_test_app.h"
#include "album/calendar/calendar_shape.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/sepia.h"
#include "album/effects/shadow.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "control_events.h"
#include "editor/ui/colours/frame_select_color.h"
#include "editor/ui/properties/frame_bitmap_he.h"
#include "editor/ui/properties/frame_pictures.h"
#include "editor/ui/resources/resource_tabs_panel.h"
#include "editor/ui/window/form_alert_low_res.h"
#include "editor/ui/window/form_doc_he2.h"
#include "editor/ui/window/window_pictures.h"
#include "editor/window/resource_wait.h"
#include "engine/raster/png_helpers.h"
#include "engine/ui/qt_document_view.h"
#include "facade/facade_fixture.h"
#include "foundation/ui/form_alert_plec.h"
#include "foundation/ui/row_tab_bar.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "platform/bitmap32.h"
#include "platform/date_time.h"
#include "platform/queued_dispatcher.h"
#include "sources/sources_test_support.h"
#include "sources/ui/drag_color_panel.h"
#include "sources/ui/thumbnail_view.h"

namespace {

namespace fs = std::filesystem;

constexpr QSize kScreen(1024, 768);

// Opens a new album from a small template in the real editor window and offers the steps a user
// takes there. Shapes are put on the current page directly, then chosen with ClickShape and edited
// with ChooseTab, ClickInFrame, TypeInto and ClickButton. Those helpers let the event loop run
// before they return, so a test can read the result at once.
class PropertyFrameWindow : public editortest::FacadeFixture {
 protected:
  // With the pictures, the installation holds every picture of the frame.
  explicit PropertyFrameWindow(bool withPictures = false)
      : pictures_(withPictures && LeavePictures()) {
    // One background, so that the backgrounds tab is offered off the cover.
    sources::WritePicture(dir_ / "azul.png", 40, 30);
    // The picture has to be on disk by now, since its bytes are read back and packed into the
    // template.
    const fs::path templateFile =
        MakeTemplate("boda", "id=T-1\r\nversion=1\r\n", {"SC", "EE", "EE"},
                     {{"fondos/low/azul.png", testsupport::ReadFileBytes(dir_ / "azul.png")}});
    editor::TLoadRequest request;
    request.Kind = editor::TLoadKind::NewAlbum;
    request.File = templateFile;
    // The request goes in before OpenProject, whose arguments do not name the template.
    window.Model().SetRequest(request);
    window.Model().OpenProject(false, dir_.path());
    window.showNormal();
    // Sized after showing, so that the shown window has this size whatever showNormal gave it. The
    // widths that the tab checks measure depend on it.
    window.setGeometry(QRect(QPoint(0, 0), kScreen));
    // Fetched once the project is open. The fixture borrows the document and does not delete it.
    album = Facade.GetDocument();
    album->SetCurrentPage(1);
    Settle();
    // The photos here have few pixels: the editor's resolution and fold alerts are ticked away.
    TickAwayPhotoAlerts(true);
  }
  ~PropertyFrameWindow() override {
    // This body runs before the members are destroyed, so the document closes while the window and
    // the dispatcher still exist.
    TickAwayPhotoAlerts(false);
    window.Model().CloseDocument();
  }

  // Both alerts are shared instances that outlive a test. The constructor ticks them and the
  // destructor unticks them, so that the setting does not pass on to the next test.
  static void TickAwayPhotoAlerts(bool ticked) {
    editor::TFormAlertLowRes::GetInstance().mostrarAdverntencia->setChecked(ticked);
    foundation::TFormAlertPlec::GetInstance().mostrarAdverntencia->setChecked(ticked);
  }

  // Handling one event can post another, such as a new layout after a resize, hence several
  // rounds. It does not wait for work on other threads; the backgrounds test uses ProcessUntil for
  // that.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Looked up again at each call, so it follows the window to another page.
  album::TPage& Page() { return *album->GetCurrentPage(); }
  editor::TFrameBitmapHE& Frame() { return *editor::TFrameBitmapHE::GetInstance(); }
  engine::TQtDocumentView& View() {
    return *foundation::Child<QWidget>(window, "pnlDocument")
                ->findChild<engine::TQtDocumentView*>();
  }

  // A photo frame on the current page showing a picture of the album's own folder.
  album::TBitmapShape& Photo(float left = 20) {
    platform::TBitmap32 picture(30, 20);
    picture.Clear(0xFF3060C0);
    const fs::path file = album->GetImaSrcDir() / "photo.png";
    fs::create_directories(file.parent_path());
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    auto made = std::make_unique<album::TBitmapShape>();
    // The reference is taken before the pointer moves into the page, which owns the shape from
    // then on. It holds as long as the page keeps the shape: after a removal and an undo, the
    // tests fetch the frame again by its index.
    album::TBitmapShape& photo = *made;
    Page().AddShape(std::move(made));
    photo.SetDocBounds(left, 20, 80, 60);
    photo.SetFileName(file.string());
    return photo;
  }

  // Puts a shape of the given kind on the current page, its top left corner at the given
  // millimetres. The last two bounds are a width and a height, not a far corner: at left 200 the
  // shape spans 200 to 260.
  template <class T>
  T& Add(float left, float top) {
    auto made = std::make_unique<T>();
    T& shape = *made;
    Page().AddShape(std::move(made));
    shape.SetDocBounds(left, top, 60, 40);
    return shape;
  }

  // For the kinds that have SetText. The text is set once the shape is on the page and has its
  // bounds.
  template <class T>
  T& AddText(float left, float top, const char* text) {
    T& shape = Add<T>(left, top);
    shape.SetText(text);
    return shape;
  }

  // The tabs the frame offers, by name.
  std::string OfferedTabs() {
    // A hidden tab still counts in the pager and keeps its index, so visibility is asked for each
    // one. A space follows every name, which is why the expected lists end in one: "PPosition
    // PEditar ".
    auto* pager = foundation::Child<QTabWidget>(Frame(), "POptions");
    std::string tabs;
    for (int i = 0; i < pager->count(); ++i)
      if (pager->isTabVisible(i)) tabs += pager->widget(i)->objectName().toStdString() + " ";
    return tabs;
  }

  // Each offered tab chosen by a click on its tab: every control it shows lies across the frame's
  // width (a tab taller than the frame scrolls), at least as large as it needs. The faults found,
  // one a line.
  std::string CheckEveryTab() {
    auto* pager = foundation::Child<QTabWidget>(Frame(), "POptions");
    std::string faults;
    for (int i = 0; i < pager->count(); ++i) {
      if (!pager->isTabVisible(i)) continue;
      QTabBar* bar = pager->tabBar();
      controltest::ClickOn(*bar, bar->tabRect(i).center());
      Settle();
      if (pager->currentIndex() != i) faults += "tab " + std::to_string(i) + " not reached\n";
      // The cast is unchecked: the pages of POptions have to be scroll areas.
      auto& tab = *static_cast<QScrollArea*>(pager->currentWidget());
      faults += CheckShown(tab);
      // And each page of the text panels' own pagers.
      for (QTabWidget* pages : tab.findChildren<QTabWidget*>()) {
        // A pager that the chosen shape does not use can be in the tab but hidden, and has no tabs
        // to click.
        if (!pages->isVisibleTo(&window)) continue;
        for (int page = 0; page < pages->count(); ++page) {
          ChoosePageTab(*pages, page);
          faults += CheckShown(tab);
        }
      }
    }
    return faults;
  }

  // The tab clicked where it shows, its pager's arrows clicked first while it lies out of sight.
  static void ChoosePageTab(QTabWidget& pages, int index) {
    QTabBar& bar = *pages.tabBar();
    // The bar has a scroll button for each direction, told apart by its arrow. Moving right is
    // enough for CheckEveryTab, which visits the pages in rising order.
    QToolButton* next = nullptr;
    for (QToolButton* arrow : bar.findChildren<QToolButton*>())
      if (arrow->arrowType() == Qt::RightArrow) next = arrow;
    // Bounded by the number of pages: a tab that never comes into sight ends in the failed
    // expectation below, not in an endless loop.
    for (int step = 0; step < pages.count() && !bar.rect().contains(bar.tabRect(index)); ++step)
      if (next && next->isVisible()) controltest::ClickOn(*next);
    controltest::ClickOn(bar, bar.tabRect(index).center());
    Settle();
    EXPECT_EQ(pages.currentIndex(), index) << pages.objectName().toStdString();
  }

  // Returns the faults as text, empty when there are none, so that one comparison with "" prints
  // all of them together. The chain of conditions reports at most one fault for a control, the
  // gravest first.
  std::string CheckShown(QScrollArea& tab) {
    std::string faults;
    // The frame and its controls are both mapped to the window, since positions relative to
    // different parents could not be compared.
    const QRect frame(Frame().mapTo(&window, QPoint(0, 0)), Frame().size());
    // The search goes down through all levels. The area's own direct children, such as its
    // viewport, are passed over; what the tab shows lies below the viewport.
    for (QWidget* control : tab.findChildren<QWidget*>()) {
      // The parts of a spin box, a combo box or a tab bar are theirs.
      if (!control->isVisibleTo(&window) || control->inherits("QScrollBar") ||
          control->parentWidget() == &tab ||
          control->parentWidget()->inherits("QAbstractSpinBox") ||
          control->parentWidget()->inherits("QComboBox") ||
          control->parentWidget()->inherits("QTabBar"))
        continue;
      const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
      // A widget with no minimum of its own gives an invalid size here, and the size comparison is
      // then skipped.
      const QSize needs = control->minimumSizeHint();
      const std::string name = control->metaObject()->className() + std::string(" '") +
                               control->objectName().toStdString() + "' at " +
                               std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                               std::to_string(at.width()) + "x" + std::to_string(at.height());
      // QRect counts its right edge as left + width - 1 on both sides of the comparison. In a
      // frame from 0 to 199, a control at 150 that is 50 wide ends at 199 and fits; at 51 wide it
      // ends at 200 and is a fault. Heights are left out because a tall tab may scroll.
      if (at.isEmpty() || at.left() < frame.left() || at.right() > frame.right())
        faults += name + " outside the frame " + std::to_string(frame.left()) + ".." +
                  std::to_string(frame.right()) + "\n";
      else if (needs.isValid() && (at.width() < needs.width() || at.height() < needs.height()))
        faults += name + " smaller than it needs\n";
      else if (control->inherits("QAbstractButton") && at.width() < control->sizeHint().width())
        faults += name + " cuts its text\n";
    }
    // Content taller than the viewport is fine as long as the user has a scroll bar to reach the
    // rest.
    if (tab.widget()->height() > tab.viewport()->height() && !tab.verticalScrollBar()->isVisible())
      faults += tab.objectName().toStdString() + " cut at the bottom\n";
    return faults;
  }

  // A click of the user at that point of the current page, in millimetres.
  void ClickPage(float x, float y) {
    // The page places its shapes on the screen as it paints them.
    Settle();
    const std::optional<platform::TFloatPoint> at = Page().LocalToScreen({x, y});
    // ASSERT returns from this helper alone and the calling test goes on, so a check of
    // Frame().GetShape() after the click guards what follows.
    ASSERT_TRUE(at.has_value());
    // The click goes to the viewport, which receives the mouse events of a scroll area. Fractions
    // of a pixel are dropped.
    controltest::ClickOn(*View().viewport(),
                         QPoint(static_cast<int>(at->X), static_cast<int>(at->Y)));
    Settle();
  }
  void ClickBesideThePage() {
    QWidget* viewport = View().viewport();
    // Two pixels in from the bottom left corner of the view, a spot that the page has to leave
    // free for this to work.
    controltest::ClickOn(*viewport, QPoint(2, viewport->height() - 2));
    Settle();
  }
  // A click on the shape: near its top left corner, where a text begins.
  void ClickShape(const engine::TdtpShape& shape) {
    // For a photo at (20, 20) this is the page point (24, 23). Another shape lying over that
    // corner would take the click instead.
    ClickPage(shape.DocLeft() + 4, shape.DocTop() + 3);
  }

  // A key pressed and let go where the keyboard's focus is.
  static void Type(int key) {
    // Keys go to whatever the last click focused, so a test that means the page has to click the
    // page first. Both halves are sent because Delete acts on the release, as the held key test
    // shows.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focused, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(focused, &release);
    Settle();
  }

  // The user clicks into the box, selects what it holds, types the text and presses Enter.
  static void TypeInto(QWidget& box, const std::string& text) {
    controltest::ClickOn(box);
    // The focus decides where the keys go, and it need not be on the box itself but can be on a
    // part of it.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const auto key = [focused](int code, Qt::KeyboardModifiers modifiers, const QString& typed) {
      QKeyEvent press(QEvent::KeyPress, code, modifiers, typed);
      QApplication::sendEvent(focused, &press);
      QKeyEvent release(QEvent::KeyRelease, code, modifiers, typed);
      QApplication::sendEvent(focused, &release);
    };
    // Selecting all first makes the typed text replace the old value instead of adding to it.
    key(Qt::Key_A, Qt::ControlModifier, QString());
    // Digits and the minus sign are the characters this can type: '3' becomes Qt::Key_0 + 3, and
    // "-30" sends three keys. A letter would get a wrong key code.
    for (char c : text)
      key(c == '-' ? Qt::Key_Minus : Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
    // Enter closes the entry, for boxes that take their value when editing ends.
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Settle();
  }

  // A click on a control of the frame, scrolled into sight first as the user would.
  static void ClickInFrame(QWidget& control) {
    // Goes up through all the parents, so that with one scroll area inside another both bring the
    // control into sight.
    for (QWidget* w = control.parentWidget(); w; w = w->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(&control);
    Settle();
    // A check box or radio button takes the click on its mark, not on the space after its text.
    const bool marked = control.inherits("QCheckBox") || control.inherits("QRadioButton");
    controltest::ClickOn(control,
                         marked ? QPoint(8, control.height() / 2) : control.rect().center());
    Settle();
  }

  // The tab of the frame chosen by a click on it.
  void ChooseTab(const char* name) {
    auto* pager = foundation::Child<QTabWidget>(Frame(), "POptions");
    QTabBar* bar = pager->tabBar();
    // The tab has to be on offer for the shape chosen at that moment; a hidden one has no place to
    // click.
    const int index = pager->indexOf(foundation::Child<QWidget>(Frame(), name));
    controltest::ClickOn(*bar, bar->tabRect(index).center());
    Settle();
  }

  // Searches the whole window, not just the frame, so it also finds toolbar buttons such as
  // "btnUndo".
  void ClickButton(const char* name) {
    controltest::ClickOn(*foundation::Child<QWidget>(window, name));
    Settle();
  }

  // Returns true just so that it can run in the constructor's initializer list, where the files
  // are written before the window is built.
  static bool LeavePictures() {
    platform::TBitmap32 picture(16, 16);
    picture.Clear(0xFF40A040);
    const fs::path folder = editor::TWindowPictures::IconFolder();
    fs::create_directories(folder);
    // The text panels' pagers take the window's scroll pictures.
    for (const char* file : {"derecha.png", "izquierda.png"})
      engine::SaveBitmap32ToPngFile(picture, folder / file, false, 6);
    // All controls get the same green square, as the tests ask whether a picture is there and not
    // which one.
    for (const auto& p : editor::TFramePictures::Pictures())
      engine::SaveBitmap32ToPngFile(picture, folder / p.File, false, 6);
    return true;
  }

  // The tabs and buttons of the frame whose picture is not as expected, the text panels' pagers
  // whose scroll arrows are not, and the buttons that lost their text (or hint).
  std::string PictureFaults(bool present) {
    auto* pager = foundation::Child<QTabWidget>(Frame(), "POptions");
    std::string faults;
    const auto check = [&](const char* name, bool shows) {
      if (shows != present)
        faults += name + std::string(shows ? " has a picture\n" : " has none\n");
    };
    // A listed name can mean a tab or a button. If it is a page of the pager, its picture is the
    // tab's icon; otherwise buttons with that name are looked for.
    for (const auto& p : editor::TFramePictures::Pictures()) {
      const QString name = QString::fromLatin1(p.Control);
      if (auto* page = pager->findChild<QWidget*>(name); page && pager->indexOf(page) >= 0) {
        check(p.Control, !pager->tabIcon(pager->indexOf(page)).isNull());
        continue;
      }
      // Several buttons can share a name, and all of them are checked.
      const auto buttons = Frame().findChildren<QAbstractButton*>(name);
      if (buttons.isEmpty()) faults += p.Control + std::string(" not found\n");
      for (QAbstractButton* button : buttons) {
        check(p.Control, !button->icon().isNull());
        // A text style toggle or a button with its picture alone keeps its text as its hint.
        const bool hinted = present && (p.Alone || qobject_cast<QToolButton*>(button));
        // With pictures, the text may move to the hint for some buttons; without them, each button
        // has to show it.
        if (hinted ? button->toolTip().isEmpty() : button->text().isEmpty())
          faults += p.Control + std::string(" lost its text\n");
      }
    }
    // These arrows have no icon to ask for, so the pager's style sheet is searched for the
    // picture's name.
    for (const char* name : {"PCMemo", "PCText", "PCBubble"})
      check(name, foundation::Child<QTabWidget>(Frame(), name)
                      ->styleSheet()
                      .contains(QStringLiteral("derecha.png")));
    return faults;
  }

  // Stays ahead of window: members are built in declaration order, and this one's initializer
  // leaves the pictures on disk. Without pictures the && stops before LeavePictures and nothing is
  // written.
  const bool pictures_;
  QApplication& app_ = foundation::App();
  // The resource browsers load on threads that hand their results to this queue.
  platform::TQueuedDispatcher Dispatcher;
  // In place before the window is built and removed after it is destroyed, so the window has this
  // queue for its whole life.
  platform::TScopedDispatcher Scoped{Dispatcher};
  editor::TFormDocHE2 window{Facade};
  album::TDocument* album = nullptr;
};

// Chooses a shape of each kind in turn and compares the offered tabs, then walks through them to
// see that all controls fit.
TEST_F(PropertyFrameWindow, EachKindOfShapeShowsItsTabsInTheEditionPane) {
  QWidget* pane = window.EditionPanel();
  EXPECT_EQ(Frame().parentWidget(), pane);
  EXPECT_GE(pane->width(), 200) << "a usable width";
  EXPECT_EQ(Frame().geometry(), pane->rect()) << "the frame fills its pane";
  // The shapes stand in a row with gaps between them, the photo from 20 to 100 and the clipart
  // from 120 to 180, so that a click meets just one.
  album::TBitmapShape& photo = Photo();
  auto& clipart = Add<album::TClipartShape>(120, 20);
  clipart.SetFileName(photo.GetFileName());
  auto& text = AddText<album::TTextShape>(200, 20, "Hola");
  auto& memo = AddText<album::TMemoShape>(280, 20, "Un texto");
  auto& bubble = AddText<album::TBubbleShape>(360, 20, "Hola");
  auto& forma = Add<album::TFormaShape>(440, 20);
  auto& calendar = Add<album::TCalendarShape>(20, 150);
  // The size given is that of the picture Photo saved, 30 x 20.
  album::TBackGround& background =
      *Page().SetBackgroundImage(0, photo.GetFileName(), "", false, {30, 20}, true);
  const struct {
    const char* kind;
    engine::TdtpShape* shape;
    const char* tabs;
  } cases[] = {
      {"photo frame", &photo, "PEncuadre PPosition PEditar PMarc PShadow PTrash "},
      {"clipart", &clipart, "PEncuadre PPosition PEditar PTrash "},
      {"text", &text, "PPosition PEditar PTrash "},
      {"memo", &memo, "PPosition PEditar PTrash "},
      {"bubble", &bubble, "PPosition PEditar PTrash "},
      {"vector shape", &forma, "PPosition PEditar PTrash "},
      {"calendar", &calendar, "PPosition PEditar "},
      {"background", &background, "PEncuadre PEditar PFondos PTrash "},
  };
  for (const auto& c : cases) {
    // A click beside the page first: from a chosen frame a click on another one is the start of
    // a photo swap, not a choice.
    ClickBesideThePage();
    // The background lies under everything, so it is clicked where no shape is: the lowest one,
    // the calendar, ends at 150 + 40 = 190.
    if (c.shape == &background)
      ClickPage(150, 250);
    else
      ClickShape(*c.shape);
    // An ASSERT, because the tab checks below would otherwise judge the tabs of a different shape.
    ASSERT_EQ(Frame().GetShape(), c.shape) << c.kind;
    EXPECT_EQ(OfferedTabs(), c.tabs) << c.kind;
    EXPECT_EQ(CheckEveryTab(), "") << c.kind;
  }
}

TEST_F(PropertyFrameWindow, WithoutItsPicturesTheFramesTabsAndButtonsShowTheirTextsAlone) {
  EXPECT_EQ(PictureFaults(false), "");
}

// The pictures have to exist before the window is built. A test body runs too late for that, so a
// class of its own passes the choice to the constructor.
class PropertyFrameWithPictures : public PropertyFrameWindow {
 protected:
  PropertyFrameWithPictures() : PropertyFrameWindow(true) {}
};

TEST_F(PropertyFrameWithPictures, EachTabAndButtonCarriesItsPictureAndKeepsItsText) {
  EXPECT_EQ(PictureFaults(true), "");
  // The icon joins this button's text and does not replace it.
  EXPECT_EQ(Frame().findChild<QAbstractButton*>("btnMirror")->text(),
            QStringLiteral("Espejo horizontal"));
  // With the pictures every control of each kind's tabs still fits the frame with its text.
  album::TBitmapShape& photo = Photo();
  auto& text = AddText<album::TTextShape>(200, 20, "Hola");
  auto& memo = AddText<album::TMemoShape>(280, 20, "Un texto");
  auto& bubble = AddText<album::TBubbleShape>(360, 20, "Hola");
  for (engine::TdtpShape* shape :
       std::initializer_list<engine::TdtpShape*>{&photo, &memo, &bubble, &text}) {
    ClickBesideThePage();
    ClickShape(*shape);
    ASSERT_EQ(Frame().GetShape(), shape);
    EXPECT_EQ(CheckEveryTab(), "") << shape->ClassName();
  }
}

// Each tab's main command on a photo frame, by a click on its control: one undo step that the
// toolbar's "Deshacer" takes back.
TEST_F(PropertyFrameWindow, EachTabsCommandIsOneStepThatUndoTakesBack) {
  album::TBitmapShape& photo = Photo();
  ClickShape(photo);
  // Each state is read as text, so that a history of turns and a plain flag go through the same
  // comparison before the click, after it and after undo.
  const struct {
    const char* tab;
    const char* control;
    std::function<std::string()> state;
  } cases[] = {
      {"PEncuadre", "btnRotaDre", [&] { return photo.RotateHistoricText(); }},
      {"PEncuadre", "btnMirror", [&] { return photo.RotateHistoricText(); }},
      {"PEditar", "sepia",
       [&] { return std::to_string(photo.FindEffect<album::TSepia>() != nullptr); }},
      {"PMarc", "CBMarcVisible",
       [&] {
         const auto* marc = photo.FindEffect<album::TMarc>();
         return std::to_string(marc && marc->GetActive());
       }},
      {"PShadow", "CBShadowVisible",
       [&] {
         const auto* shadow = photo.FindEffect<album::TShadow>();
         return std::to_string(shadow && shadow->Enabled());
       }},
      {"PPosition", "CBAnclat", [&] { return std::to_string(photo.AllowMove()); }},
  };
  for (const auto& c : cases) {
    // Starting from an empty list, a count of 0 after one undo proves that the command made a
    // single step.
    album->ClearUndo();
    const std::string before = c.state();
    ChooseTab(c.tab);
    ClickInFrame(*foundation::Child<QWidget>(Frame(), c.control));
    EXPECT_NE(c.state(), before) << c.control;
    EXPECT_GT(album->GetUndoCount(), 0) << c.control;
    ClickButton("btnUndo");
    EXPECT_EQ(c.state(), before) << c.control;
    EXPECT_EQ(album->GetUndoCount(), 0) << c.control << " is one step";
    // The frame shows the shape as undo left it.
    ClickBesideThePage();
    ClickShape(photo);
  }
  ChooseTab("PPosition");
  album->ClearUndo();
  // Two digits are typed, and a width of 5 could be taken on the way to 50. One undo still has to
  // go straight back to 80 and leave the list empty.
  TypeInto(*foundation::Child<QSpinBox>(Frame(), "SEWidth"), "50");
  EXPECT_FLOAT_EQ(photo.DocWidth(), 50);
  ClickButton("btnUndo");
  EXPECT_FLOAT_EQ(photo.DocWidth(), 80);
  EXPECT_EQ(album->GetUndoCount(), 0);
}

// A page of a text's pager chosen by a click on its tab.
void ChoosePage(QWidget& frame, const char* pager, const char* caption) {
  // Finds the page by its caption and clicks its tab without scrolling, so the tab has to be in
  // sight. With no such caption nothing is clicked, and the comparison at the end reports it.
  auto* pages = foundation::Child<QTabWidget>(frame, pager);
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i) == QString::fromUtf8(caption))
      controltest::ClickOn(*pages->tabBar(), pages->tabBar()->tabRect(i).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(pages->tabText(pages->currentIndex()), QString::fromUtf8(caption));
}

TEST_F(PropertyFrameWindow, TheTextKindsCommandsChangeThePageAndUndoInOneStep) {
  auto& text = AddText<album::TTextShape>(200, 20, "Hola");
  auto& memo = AddText<album::TMemoShape>(280, 20, "Un texto");
  auto& bubble = AddText<album::TBubbleShape>(360, 100, "Hola");

  ClickShape(text);
  ASSERT_EQ(Frame().GetShape(), &text);
  album->ClearUndo();
  // A digit, because TypeInto cannot type letters. It replaces all of "Hola".
  TypeInto(*foundation::Child<QWidget>(Frame(), "EText"), "2");
  EXPECT_EQ(text.Text(), "2");
  ClickButton("btnUndo");
  EXPECT_EQ(text.Text(), "Hola");
  EXPECT_EQ(album->GetUndoCount(), 0);

  // The two kinds keep bold differently, a memo as a flag and a bubble as a bit of its font style,
  // so each case brings its own way to read it.
  const struct {
    engine::TdtpShape* shape;
    const char* pager;
    const char* bold;
    std::function<bool()> isBold;
  } cases[] = {
      {&memo, "PCMemo", "bold", [&] { return memo.GetBold(); }},
      {&bubble, "PCBubble", "boldbubble",
       [&] { return (bubble.GetFontStyle() & engine::fsBold) != 0; }},
  };
  for (const auto& c : cases) {
    ClickBesideThePage();
    ClickShape(*c.shape);
    ASSERT_EQ(Frame().GetShape(), c.shape) << c.pager;
    // The bold button is on this page of the pager and cannot be clicked until the page shows.
    ChoosePage(Frame(), c.pager, "Fuente");
    album->ClearUndo();
    ClickInFrame(*foundation::Child<QWidget>(Frame(), c.bold));
    EXPECT_TRUE(c.isBold()) << c.pager;
    ClickButton("btnUndo");
    EXPECT_FALSE(c.isBold()) << c.pager;
    EXPECT_EQ(album->GetUndoCount(), 0) << c.pager;
  }
}

TEST_F(PropertyFrameWindow, ACalendarTakesAnEventAndAVectorShapeItsColours) {
  auto& calendar = Add<album::TCalendarShape>(20, 150);
  ClickShape(calendar);
  ASSERT_EQ(Frame().GetShape(), &calendar);
  ChooseTab("PEditar");
  TypeInto(*foundation::Child<QSpinBox>(Frame(), "SECalendarDay"), "12");
  ClickInFrame(*foundation::Child<QWidget>(Frame(), "BCalendarAddEvent"));
  // The date is built from the calendar's own year and month, so the test does not depend on the
  // month it starts with; day 12 exists in all of them.
  EXPECT_TRUE(
      calendar.HasDateItem(platform::EncodeDate(calendar.GetYear(), calendar.GetMonth(), 12)));
  EXPECT_TRUE(foundation::Child<QWidget>(Frame(), "BcalendarReset")->isVisible());

  auto& forma = Add<album::TFormaShape>(440, 20);
  ClickBesideThePage();
  ClickShape(forma);
  ASSERT_EQ(Frame().GetShape(), &forma);
  ChooseTab("PEditar");
  foundation::TScriptedDialogRunner dialogs;
  // Prepared before the click, because the colour dialog runs inside it and the answer has to be
  // waiting.
  dialogs.AnswerDialog([](QDialog& dialog) {
    static_cast<QColorDialog&>(dialog).setCurrentColor(Qt::red);
    return static_cast<int>(QDialog::Accepted);
  });
  ClickInFrame(*foundation::Child<QWidget>(Frame(), "BBrushColor"));
  // Colours are stored with red in the lowest byte, so Qt's red comes out as 0x0000FF.
  EXPECT_EQ(forma.BrushColor(), 0x0000FFu);
}

TEST_F(PropertyFrameWindow, EachSliderShowsItsValueInABoxThatTakesATypedOne) {
  album::TBitmapShape& photo = Photo();
  // Opacity 132 has to show as 45 %, and 90 % typed below gives 10. The percentage is thus no
  // plain share of 255, which would leave about 140 and 25.
  photo.SetMasterAlpha(132);
  ClickShape(photo);
  ChooseTab("PEditar");
  auto* transparency = foundation::Child<QSpinBox>(Frame(), "edtranspEdit");
  EXPECT_EQ(transparency->value(), 45) << "the loaded value shows in the box";
  EXPECT_EQ(transparency->suffix(), " %");
  album->ClearUndo();
  // The typed value has to reach the slider, the photo and the undo list, not just the box.
  TypeInto(*transparency, "90");
  EXPECT_EQ(foundation::Child<QSlider>(Frame(), "edtransp")->value(), 90);
  EXPECT_EQ(photo.MasterAlpha(), 10);
  EXPECT_GT(album->GetUndoCount(), 0);
  ChooseTab("PMarc");
  TypeInto(*foundation::Child<QSpinBox>(Frame(), "edWidthEdit"), "4");
  EXPECT_EQ(foundation::Child<QSlider>(Frame(), "edWidth")->value(), 4);
  // The box was not clicked: typing a width switches the border on.
  EXPECT_TRUE(foundation::Child<QCheckBox>(Frame(), "CBMarcVisible")->isChecked());
}

// Each adjustment is stored as its own value and shown in its own slider, both ways.
TEST_F(PropertyFrameWindow, BrightnessSaturationAndContrastKeepToTheirOwnValues) {
  album::TBitmapShape& photo = Photo();
  ClickShape(photo);
  ChooseTab("PEditar");
  // Three different values, one of them negative, so that a mix-up between any two would show.
  TypeInto(*foundation::Child<QSpinBox>(Frame(), "edBrilloEdit"), "10");
  TypeInto(*foundation::Child<QSpinBox>(Frame(), "edSatEdit"), "20");
  TypeInto(*foundation::Child<QSpinBox>(Frame(), "edContEdit"), "-30");
  int saturation = 0, contrast = 0, brightness = 0;
  // The order of the arguments is saturation, contrast, brightness, unlike the order typed above.
  album::TEffectsManager(&photo).GetSatContBrill(saturation, contrast, brightness);
  EXPECT_EQ(brightness, 10);
  // Saturation is stored around 255 at two units a step: 20 becomes 295, and -40 becomes 175.
  EXPECT_EQ(saturation, 20 * 2 + 255);
  EXPECT_EQ(contrast, -30);

  album::TBitmapShape& other = Photo(120);
  // Set without the controls, so that loading a shape into the sliders is tested apart from
  // storing. 255 - 2 * 40 = 175 has to come back as -40.
  album::TEffectsManager(&other).SetSatContBrill(255 - 2 * 40, 25, -15);
  ClickBesideThePage();
  ClickShape(other);
  EXPECT_EQ(foundation::Child<QSlider>(Frame(), "edBrillo")->value(), -15);
  EXPECT_EQ(foundation::Child<QSlider>(Frame(), "edSat")->value(), -40);
  EXPECT_EQ(foundation::Child<QSlider>(Frame(), "edCont")->value(), 25);
  EXPECT_EQ(foundation::Child<QSpinBox>(Frame(), "edContEdit")->value(), 25);
}

TEST_F(PropertyFrameWindow, TheSpellingOfAMemoReplacesAWordFromTheSuggestions) {
  auto& memo = AddText<album::TMemoShape>(200, 20, "Mi ortografia");
  ClickShape(memo);
  ASSERT_EQ(Frame().GetShape(), &memo);
  foundation::TScriptedDialogRunner dialogs;
  QString shownWord;
  // Runs while the dialog is up, inside the click on the spelling button. The word is kept outside
  // because the dialog is gone by the time it is compared.
  dialogs.AnswerDialog([&](QDialog& dialog) {
    shownWord = foundation::Child<QLineEdit>(dialog, "edNID")->text();
    controltest::ClickOn(*foundation::Child<QWidget>(dialog, "Breplace"));
    // The click on "Breplace" decides the dialog's result, which is handed on as the answer.
    return dialog.result();
  });
  album->ClearUndo();
  ClickButton("BwordSpellCheck");
  // "Mi" passes the checker, so the first word offered is the second one.
  EXPECT_EQ(shownWord, "ortografia");
  EXPECT_EQ(memo.Text(), "Mi ortografía");
  ClickButton("btnUndo");
  EXPECT_EQ(memo.Text(), "Mi ortografia");
  EXPECT_EQ(album->GetUndoCount(), 0) << "one step";
}

// The checker is the program's own: its failure does not name a word processor.
TEST_F(PropertyFrameWindow, SpellingWithoutADictionarySaysTheCheckerCouldNotStart) {
  const fs::path connect = Installation.Bin() / "connect.cfg";
  std::error_code error;
  // The old content is kept and the section added at its end, so that the other settings stay.
  // With the error code, a failed look at the file counts as no file and does not throw.
  const std::string before =
      fs::exists(connect, error) ? testsupport::ReadFileBytes(connect) : std::string();
  // Names a folder that the test does not create, so no dictionary can be found there.
  testsupport::WriteFileBytes(
      connect, before + "\r\n[SPELLING]\r\nFOLDER=" + (dir_ / "none").string() + "\r\n");
  auto& memo = AddText<album::TMemoShape>(200, 20, "Mi ortografia");
  ClickShape(memo);
  foundation::TScriptedDialogRunner dialogs;
  dialogs.AnswerMessage(QMessageBox::Ok);
  ClickButton("BwordSpellCheck");
  const QStringList messages = foundation::MessageTexts(dialogs);
  // Stops here unless there is exactly one message, as reading messages[0] from an empty list
  // would be out of range.
  ASSERT_EQ(messages.size(), 1);
  // Just the fixed beginning is compared; the detail after the colon is left open.
  EXPECT_TRUE(messages[0].startsWith("Ha sido imposible iniciar el corrector ortográfico: "))
      << messages[0].toStdString();
  EXPECT_EQ(memo.Text(), "Mi ortografia");
}

TEST_F(PropertyFrameWindow, TheBackgroundsTabShowsItsColourFrameAboveTheThumbnails) {
  auto* pager = foundation::Child<QTabWidget>(window, "pgtemplates");
  QWidget* tab = foundation::Child<QWidget>(window, "tsfondos");
  // The tab follows the page the window shows once its browser has loaded.
  editor::TResourceWait& wait = window.ResourceTabs().Wait();
  // The backgrounds load on another thread, and their results run on this one while ProcessUntil
  // waits, for up to 20 seconds. Settle alone could return too early.
  ASSERT_TRUE(Dispatcher.ProcessUntil(
      [&] { return wait.Loaded(editor::TBrowserKind::Backgrounds); }, std::chrono::seconds(20)));
  controltest::ClickOn(*foundation::Child<QWidget>(window, "btnnext"));
  Settle();
  ASSERT_TRUE(pager->isTabVisible(pager->indexOf(tab))) << "offered off the cover";
  // The row tab bar has its own tab positions, hence rowTabRect. The cast is unchecked and relies
  // on the pager having such a bar.
  auto& bar = static_cast<foundation::TRowTabBar&>(*pager->tabBar());
  controltest::ClickOn(bar, bar.rowTabRect(pager->indexOf(tab)).center());
  Settle();
  ASSERT_EQ(pager->currentWidget(), tab);
  auto* colours = tab->findChild<editor::TFrameSelectColor*>();
  ASSERT_NE(colours, nullptr);
  EXPECT_GE(colours->height(), colours->minimumSizeHint().height());
  EXPECT_GT(colours->minimumSizeHint().height(), editor::TSwatchFill::kSwatchSize);
  // QRect's bottom is the last row inside the colour frame, so thumbnails that begin right below
  // it pass.
  for (QWidget* thumbnails : tab->findChildren<sources::TThumbnailView*>())
    EXPECT_GE(thumbnails->y(), colours->geometry().bottom()) << "the thumbnails lie below";

  EXPECT_EQ(colours->Swatch().grab().toImage().pixel(25, 45), qRgb(0, 0, 0))
      << "a fresh frame offers plain black over the whole swatch";

  foundation::TScriptedDialogRunner dialogs;
  dialogs.AnswerDialog([](QDialog& dialog) {
    static_cast<QColorDialog&>(dialog).setCurrentColor(Qt::red);
    return static_cast<int>(QDialog::Accepted);
  });
  // Looked up inside the colour frame, not in the whole window as ClickButton would do.
  controltest::ClickOn(*foundation::Child<QWidget>(*colours, "JvXPButton2"));
  // Picking the second colour is enough to switch to the gradient; the radio button was not
  // clicked.
  EXPECT_TRUE(foundation::Child<QRadioButton>(*colours, "rbUseColors2")->isChecked());
  EXPECT_EQ(colours->Fill().EndColor(), 0x0000FFu);
  QWidget& swatch = colours->Swatch();
  const QImage shown = swatch.grab().toImage();
  // Two points in the same column but at different heights have the same colour, so the gradient
  // runs sideways and reaches the lower part. From x 3 to x 45 it goes from near black towards
  // red.
  EXPECT_EQ(shown.pixel(45, 45), shown.pixel(45, 5)) << "the gradient fills the whole swatch";
  EXPECT_GT(qRed(shown.pixel(45, 45)), qRed(shown.pixel(3, 45)));
  EXPECT_EQ(&controltest::Under(window, swatch.mapTo(&window, swatch.rect().center())), &swatch)
      << "the user can take the swatch to drag it";
}

TEST_F(PropertyFrameWindow, TheDeleteKeyOnASelectedPhotoFrameEmptiesItInOneUndoStep) {
  album::TBitmapShape& photo = Photo();
  album->ClearUndo();
  ClickShape(photo);
  ASSERT_EQ(Frame().GetShape(), &photo) << "the click chose the frame";
  // The click also has to put the focus in the view, or Delete would go to a control elsewhere.
  ASSERT_EQ(QApplication::focusWidget(), &View());
  const int shapes = Page().GetShapeCount();
  Type(Qt::Key_Delete);
  // Checked with ASSERT before photo is used again: had the frame been removed, the reference
  // could point to a deleted shape.
  ASSERT_EQ(Page().GetShapeCount(), shapes) << "a filled frame is emptied, not removed";
  EXPECT_TRUE(photo.GetEmpty());
  ClickButton("btnUndo");
  EXPECT_FALSE(photo.GetEmpty());
  EXPECT_EQ(album->GetUndoCount(), 0) << "one step";
}

// The photo comes back as the user left it: turned, in sepia, with its border.
TEST_F(PropertyFrameWindow, UndoingTheDeleteBringsThePhotoBackWithItsCorrections) {
  album::TBitmapShape& photo = Photo();
  ClickShape(photo);
  ChooseTab("PEncuadre");
  ClickInFrame(*foundation::Child<QWidget>(Frame(), "btnRotaDre"));
  ChooseTab("PEditar");
  ClickInFrame(*foundation::Child<QWidget>(Frame(), "sepia"));
  ChooseTab("PMarc");
  ClickInFrame(*foundation::Child<QWidget>(Frame(), "CBMarcVisible"));
  // The history of turns is kept as text and must not be empty, or the comparison after undo would
  // prove nothing.
  const std::string turns = photo.RotateHistoricText();
  ASSERT_FALSE(turns.empty());
  // The last click left the focus outside the page, so the page is clicked again for Delete to
  // reach it.
  ClickShape(photo);
  Type(Qt::Key_Delete);
  ASSERT_TRUE(photo.GetEmpty());
  ClickButton("btnUndo");
  EXPECT_FALSE(photo.GetEmpty());
  EXPECT_EQ(photo.RotateHistoricText(), turns);
  EXPECT_NE(photo.FindEffect<album::TSepia>(), nullptr);
  const auto* marc = photo.FindEffect<album::TMarc>();
  EXPECT_TRUE(marc && marc->GetActive());
  // "Rehacer" empties it again, and a second "Deshacer" still brings everything back.
  ClickButton("btnRedo");
  EXPECT_TRUE(photo.GetEmpty());
  // Emptying a frame drops its effects as well as its picture, so undo has to restore them too.
  EXPECT_EQ(photo.FindEffect<album::TSepia>(), nullptr);
  ClickButton("btnUndo");
  EXPECT_EQ(photo.RotateHistoricText(), turns);
  EXPECT_NE(photo.FindEffect<album::TSepia>(), nullptr);
}

TEST_F(PropertyFrameWindow, TheDeleteKeyRemovesAnEmptyFrameAndTheFrameLetsItGo) {
  album::TBitmapShape& photo = Photo();
  ClickShape(photo);
  Type(Qt::Key_Delete);
  ASSERT_TRUE(photo.GetEmpty());
  // Forgets the step that emptied the frame, so that the count below covers the removal alone.
  album->ClearUndo();
  const int shapes = Page().GetShapeCount();
  Type(Qt::Key_Delete);
  EXPECT_EQ(Page().GetShapeCount(), shapes - 1);
  // The property frame must not keep pointing to a shape that is no longer on the page.
  EXPECT_EQ(Frame().GetShape(), nullptr);
  ClickButton("btnUndo");
  EXPECT_EQ(album->GetUndoCount(), 0) << "one step";
  ASSERT_EQ(Page().GetShapeCount(), shapes);
  // The photo was added last, so it returns at index shapes - 1. It is fetched from the page,
  // since the old reference may no longer be valid.
  auto* restored = dynamic_cast<album::TBitmapShape*>(Page().GetShapes(shapes - 1));
  ASSERT_NE(restored, nullptr) << "the frame comes back as a photo frame";
  EXPECT_TRUE(restored->GetEmpty());
}

// Delete twice takes the photo out, then the frame; "Deshacer" twice brings back the frame, then
// its photo.
TEST_F(PropertyFrameWindow, UndoingBothDeletesBringsTheFrameBackWithItsPhoto) {
  album::TBitmapShape& photo = Photo();
  // Copied now, because photo cannot be relied on after the second Delete.
  const std::string file = photo.GetFileName();
  album->ClearUndo();
  ClickShape(photo);
  const int shapes = Page().GetShapeCount();
  Type(Qt::Key_Delete);
  ASSERT_TRUE(photo.GetEmpty());
  // No click in between: the emptied frame stays chosen, and this key removes it.
  Type(Qt::Key_Delete);
  ASSERT_EQ(Page().GetShapeCount(), shapes - 1);
  ClickButton("btnUndo");
  ASSERT_EQ(Page().GetShapeCount(), shapes);
  // The second undo has to put the photo into the frame that the first one brought back, which may
  // be a new object.
  ClickButton("btnUndo");
  EXPECT_EQ(album->GetUndoCount(), 0);
  auto* restored = dynamic_cast<album::TBitmapShape*>(Page().GetShapes(shapes - 1));
  ASSERT_NE(restored, nullptr);
  EXPECT_FALSE(restored->GetEmpty());
  EXPECT_EQ(restored->GetFileName(), file);
}

TEST_F(PropertyFrameWindow, AHeldDeleteKeyDeletesOnce) {
  album::TBitmapShape& photo = Photo();
  ClickShape(photo);
  const int shapes = Page().GetShapeCount();
  QWidget* focused = QApplication::focusWidget();
  for (int repeat = 0; repeat < 3; ++repeat) {
    // The last argument marks the event as an automatic repeat. A held key sends such pairs of
    // press and release until it is let go.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(focused, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(focused, &release);
  }
  EXPECT_FALSE(photo.GetEmpty()) << "only the key's last release counts";
  // A plain release, the real end of the key press, and this one deletes.
  Type(Qt::Key_Delete);
  EXPECT_TRUE(photo.GetEmpty());
  // A second deletion would have removed the emptied frame, so an unchanged count shows that there
  // was one.
  EXPECT_EQ(Page().GetShapeCount(), shapes);
}

TEST_F(PropertyFrameWindow, DeleteLeavesAPhotoThatIsDraggedOntoAnotherFrame) {
  album::TBitmapShape& photo = Photo();
  photo.SetFixedParams(true);
  ClickShape(photo);
  // The press on a chosen fixed frame starts the drag of its photo onto another frame.
  const std::optional<platform::TFloatPoint> centre = photo.LocalToScreen({4, 3});
  ASSERT_TRUE(centre.has_value());
  // Pressed and not released, so the drag is still under way when Delete arrives.
  controltest::PressAt(*View().viewport(),
                       QPoint(static_cast<int>(centre->X), static_cast<int>(centre->Y)));
  // Makes sure the press really began a swap; otherwise the photo's survival would say nothing
  // about dragging.
  ASSERT_EQ(album->MouseMode(), album::TDocument::mmSwap);
  Type(Qt::Key_Delete);
  EXPECT_FALSE(photo.GetEmpty());
}

TEST_F(PropertyFrameWindow, AShapeThatLeavesTheAlbumLeavesTheFrame) {
  album::TBitmapShape& photo = Photo();
  ClickShape(photo);
  ASSERT_EQ(Frame().GetShape(), &photo);
  // Deletes through the document and not by the key, so the property frame has to notice the
  // change made behind it.
  album->DeleteSelection();
  EXPECT_EQ(Frame().GetShape(), nullptr);
  ClickButton("btnUndo");
  // Undo brings the shape back to the page but does not choose it again, so the frame stays
  // without one.
  EXPECT_EQ(Frame().GetShape(), nullptr);
}

}  // namespace
