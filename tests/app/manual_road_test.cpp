// The manual road as a customer takes it, with the mouse and the keyboard of the X server: every
// press, drag and key goes through the window system to whatever lies under the pointer or has
// the focus, and every dialog is the program's own, modal in its own event loop. The user runs
// on a thread of their own; the program runs its event loop as main() does.
#include <pugixml.hpp>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <optional>
#include <thread>

#include "album/document/document.h"
#include "album/effects/marc.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
#include "editor/facade/application_facade_he.h"
#include "engine/ui/qt_document_view.h"
#include "foundation/images/image_files.h"
#include "foundation/ui/dialog_runner.h"
#include "platform/bitmap32.h"
#include "program_flow.h"
#include "shell/ui/startup/program_services.h"
#include "shell/ui/startup/program_start.h"
#include "sources/ui/drag_button_view.h"
#include "sources/ui/thumbnail_view.h"
#include "support/ui/desktop_user.h"
#include "support/ui/pointer.h"
#include "support/ui/progress_wait.h"
#include "support/ui/screen_point.h"

namespace programflow {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMail = "lucia.martin@example.com";
constexpr const char* kPassword = "Pilar2024";
// The other variant of ALB2020, which the page count chosen in the editor makes the order's.
constexpr const char* kVariant = "ALB2020-40";
constexpr float kPageSide = 200;
// The step where the road stops while a change on its way is still missing, else none: the case
// then holds every step.
constexpr const char* kKnownStop = nullptr;

// A step the user could not take.
class EStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first visible top-level widget of that name or class, on the main thread.
QWidget* Window(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() &&
        (window->objectName() == name || window->inherits(name.toLatin1().constData())))
      return window;
  return nullptr;
}

QWidget* ShownControl(const QString& window, const QString& name) {
  QWidget* shown = Window(window);
  if (shown == nullptr) return nullptr;
  for (QWidget* control : shown->findChildren<QWidget*>(name))
    if (control->isVisible()) return control;
  return nullptr;
}

// The control's middle on the screen while the user can click it there: shown, enabled and not
// covered.
std::optional<QPoint> Middle(const QWidget* control) {
  if (control == nullptr || !control->isVisible() || !control->isEnabled()) return std::nullopt;
  const QPoint middle = testsupport::ShownAt(*control, control->rect().center());
  // Qt's window under a point is not the one on top: the active window is.
  if (control->isActiveWindow()) return middle;
  // What lies over the control, by Qt's own places.
  const QWidget* there = QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
  if (there == nullptr || (there != control && !control->isAncestorOf(there))) return std::nullopt;
  return middle;
}

bool LowResolution() { return Window("FormAlertLowRes") != nullptr; }

// The user's side of the road: what they look for on the screen and what they do there.
class TCustomer {
 public:
  explicit TCustomer(fs::path inbox) : FInbox(std::move(inbox)) {}

  void WaitFor(const QString& window) const {
    const bool shown = FUser.WaitUntil(
        [&] {
          const QWidget* w = Window(window);
          return w != nullptr && w->isEnabled() && w->windowHandle() != nullptr &&
                 w->windowHandle()->isExposed();
        },
        [this] { return Progress(); });
    if (!shown) throw EStopped("the window " + window.toStdString() + " did not come");
    // Where the window manager puts it, before the user aims at it.
    const auto place = [&] {
      const QWidget* w = Window(window);
      return w != nullptr ? QRect(testsupport::ShownAt(*w, {}), w->size()) : QRect();
    };
    Settled(place);
  }

  // What the user sees once it stays as it was a moment before: a window the window manager
  // places, a layout that follows a window's new size.
  template <class F>
  auto Settled(F what) const -> std::invoke_result_t<F> {
    auto was = FUser.Look(what);
    for (int looks = 0; looks < 25; ++looks) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      auto now = FUser.Look(what);
      if (now == was) break;
      was = std::move(now);
    }
    return was;
  }

  // The editor once it holds the album: it shows while the album still opens, and only the
  // open album's title counts its pages.
  void WaitForAlbum() const {
    WaitFor("FormDocHE2");
    const auto open = [] {
      const QWidget* editor = Window("FormDocHE2");
      return editor != nullptr && editor->windowTitle().contains(QStringLiteral(" páginas"));
    };
    if (!FUser.WaitUntil(open, [this] { return Progress(); }))
      throw EStopped("the editor does not open the album");
  }

  // The control's middle once the user could click it (a window that loads may lie over it for a
  // while).
  QPoint Where(const QString& window, const QString& control) const {
    std::optional<QPoint> at;
    FUser.WaitUntil(
        [&] {
          at = Middle(ShownControl(window, control));
          return at.has_value();
        },
        [this] { return Progress(); });
    if (!at) throw EStopped("no " + control.toStdString() + " to click in " + window.toStdString());
    return *at;
  }

  void Click(const QString& window, const QString& control) const {
    FUser.Click(Where(window, control));
  }

  // A button that closes its dialog, pressed again as a user does while the dialog stays.
  void ClickAway(const QString& window, const QString& control) const {
    for (int tries = 0; tries < 3; ++tries) {
      Click(window, control);
      if (FUser.WaitUntil([&] { return Window(window) == nullptr; }, [this] { return Progress(); },
                          std::chrono::seconds(3)))
        return;
    }
    throw EStopped(control.toStdString() + " does not close " + window.toStdString());
  }

  // A check box ticked where it takes the click, its box (its row may reach far past its text).
  void Tick(const QString& window, const QString& box) const {
    Where(window, box);
    const std::optional<QPoint> at = FUser.Look([&]() -> std::optional<QPoint> {
      auto* check = qobject_cast<QCheckBox*>(ShownControl(window, box));
      if (check == nullptr) return std::nullopt;
      QStyleOptionButton option;
      option.initFrom(check);
      const QRect square =
          check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
      return testsupport::ShownAt(*check, square.center());
    });
    if (!at) throw EStopped("no check box " + box.toStdString() + " in " + window.toStdString());
    FUser.Click(*at);
  }

  void ClickText(const QString& window, const QString& text) const {
    const std::optional<QPoint> at = FUser.Look([&]() -> std::optional<QPoint> {
      if (QWidget* shown = Window(window))
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
          if (button->isVisible() && button->text() == text) return Middle(button);
      return std::nullopt;
    });
    if (!at) throw EStopped("no button \"" + text.toStdString() + "\" in " + window.toStdString());
    FUser.Click(*at);
  }

  void TypeInto(const QString& window, const QString& control, const QString& text) const {
    Click(window, control);
    FUser.Type(text);
  }

  // An item of a drop-down list: the list opened with a click, the item clicked where it shows.
  void Choose(const QString& window, const QString& combo, const QString& item) const {
    Click(window, combo);
    const std::optional<QPoint> at = FUser.Look([&]() -> std::optional<QPoint> {
      auto* box = qobject_cast<QComboBox*>(ShownControl(window, combo));
      if (box == nullptr || !box->view()->isVisible()) return std::nullopt;
      const int row = box->findText(item, Qt::MatchStartsWith);
      if (row < 0) return std::nullopt;
      const QModelIndex index = box->model()->index(row, box->modelColumn());
      return testsupport::ShownAt(*box->view()->viewport(),
                                  box->view()->visualRect(index).center());
    });
    if (!at) throw EStopped("no \"" + item.toStdString() + "\" in " + combo.toStdString());
    FUser.Click(*at);
  }

  // An item of a list, clicked where it shows.
  void ClickItem(const QString& window, const QString& list, const QString& item) const {
    const std::optional<QPoint> at = FUser.Look([&]() -> std::optional<QPoint> {
      auto* view = qobject_cast<QListWidget*>(ShownControl(window, list));
      if (view == nullptr) return std::nullopt;
      const QList<QListWidgetItem*> found = view->findItems(item, Qt::MatchStartsWith);
      if (found.size() != 1) return std::nullopt;
      return testsupport::ShownAt(*view->viewport(), view->visualItemRect(found.front()).center());
    });
    if (!at) throw EStopped("no \"" + item.toStdString() + "\" in " + list.toStdString());
    FUser.Click(*at);
  }

  // A tab of a window's tab widget, through its scroll arrows when it is out of sight.
  void ClickTab(const QString& window, const QString& tabs, const QString& caption) const {
    // A window's tabs may follow what was done before (the property frame's follow the shape).
    const auto offered = [&] {
      auto* widget = qobject_cast<QTabWidget*>(ShownControl(window, tabs));
      for (int i = 0; widget != nullptr && i < widget->count(); ++i)
        if (widget->tabText(i) == caption && widget->isTabVisible(i)) return true;
      return false;
    };
    FUser.WaitUntil(
        offered, [this] { return Progress(); }, std::chrono::seconds(10));
    for (int tries = 0; tries < 20; ++tries) {
      const auto [at, arrow] =
          FUser.Look([&]() -> std::pair<std::optional<QPoint>, std::optional<QPoint>> {
            auto* widget = qobject_cast<QTabWidget*>(ShownControl(window, tabs));
            if (widget == nullptr) return {};
            QTabBar& bar = *widget->tabBar();
            for (int i = 0; i < bar.count(); ++i) {
              if (bar.tabText(i) != caption || !bar.isTabVisible(i)) continue;
              const QRect tab = testsupport::TabPlace(bar, i);
              if (bar.rect().contains(tab))
                return {testsupport::ShownAt(bar, tab.center()), std::nullopt};
              return {std::nullopt, Middle(testsupport::ArrowToward(bar, i))};
            }
            return {};
          });
      if (at) return FUser.Click(*at);
      if (!arrow) break;
      FUser.Click(*arrow);
    }
    throw EStopped("no tab \"" + caption.toStdString() + "\" in " + window.toStdString());
  }

  // The folder found in the picker's tree from one of its drop-down's entries, by typing as a
  // user does: Right opens the chosen folder, and the next name, once its folders show, selects
  // it among them.
  void OpenInFolderTree(const QString& entry, const fs::path& base, const fs::path& folder) const {
    const auto tree = [] {
      return qobject_cast<QTreeView*>(ShownControl("TFrmSelectCarpeta", "DTV"));
    };
    const auto current = [&] { return tree() != nullptr ? tree()->currentIndex() : QModelIndex(); };
    const auto chosen = [&](const QString& name) { return current().data().toString() == name; };
    Choose("TFrmSelectCarpeta", "spSkinDriveComboBox1", entry);
    const QString start = QString::fromStdString(base.filename().string());
    if (!FUser.WaitUntil([&] { return chosen(start); }, [this] { return Progress(); },
                         std::chrono::seconds(20)))
      throw EStopped("the folder tree does not show " + entry.toStdString());
    // The keys go to the tree, the one before the drop-down (a click could choose another
    // folder: the chosen one may lie out of sight).
    if (!Again([&] { FUser.Key("shift+Tab"); }, [&] { return tree()->hasFocus(); }))
      throw EStopped("the folder tree takes no keys");
    for (const fs::path& part : fs::relative(folder, base)) {
      const QString name = QString::fromStdString(part.string());
      if (!Again([&] { FUser.Key("Right"); }, [&] { return tree()->isExpanded(current()); }))
        throw EStopped("Right does not open the folder " +
                       current().data().toString().toStdString());
      const auto shown = [&] {
        const QModelIndex at = current();
        for (int row = 0; row < at.model()->rowCount(at); ++row)
          if (at.model()->index(row, 0, at).data().toString() == name) return true;
        return false;
      };
      if (!FUser.WaitUntil(
              shown, [this] { return Progress(); }, std::chrono::seconds(20)))
        throw EStopped("the folder tree shows no " + part.string());
      // A loaded machine may part the keys wider than the tree's search takes as one word: typed
      // again, as a user does.
      if (!Again([&] { FUser.Type(name); }, [&] { return chosen(name); }))
        throw EStopped("typing does not choose the folder " + part.string());
    }
  }

  // A photo of too few pixels for its frame brings the low-resolution notice, each time it comes
  // into a frame.
  void AnswerLowResolution() const {
    if (!FUser.Look(LowResolution)) return;
    WaitFor("FormAlertLowRes");
    ClickAway("FormAlertLowRes", "btnAceptar");
  }

  // Does it until seen() holds, three times at most.
  bool Again(const std::function<void()>& doIt, const std::function<bool()>& seen) const {
    for (int tries = 0; tries < 3; ++tries) {
      doIt();
      if (FUser.WaitUntil(
              seen, [this] { return Progress(); }, std::chrono::seconds(3)))
        return true;
    }
    return false;
  }

  const testsupport::TDesktopUser& User() const { return FUser; }

  std::string Progress() const {
    return testsupport::ShownProgress() + testsupport::FolderBytes(FInbox);
  }

 private:
  fs::path FInbox;
  testsupport::TDesktopUser FUser;
};

// Where the current page's photo frames (only those without a photo when `empty`) show, on the
// main thread.
std::vector<QPoint> FramesOnScreen(bool empty = false) {
  std::vector<QPoint> frames;
  QWidget* editor = Window("FormDocHE2");
  const album::TDocument* album = editor::ApplicationFacadeHE::GetInstance().GetDocument();
  auto* view = editor ? editor->findChild<engine::TQtDocumentView*>() : nullptr;
  if (album == nullptr || view == nullptr) return frames;
  const album::TPage& page = *album->GetCurrentPage();
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    const auto* frame = dynamic_cast<const album::TBitmapShape*>(page.GetShapes(i));
    if (frame == nullptr || page.IndexOfBackground(frame)) continue;
    // A placeholder comes from no photo.
    if (empty && !album->SourceNameOf(fs::path(frame->FileName()).filename().string()).empty())
      continue;
    // Where the view draws it and finds it under the pointer.
    const std::optional<platform::TRect> shown = frame->GetScreenBounds();
    if (!shown) continue;
    frames.push_back(testsupport::ShownAt(
        *view->viewport(), {(shown->Left + shown->Right) / 2, (shown->Top + shown->Bottom) / 2}));
  }
  return frames;
}

// The first thumbnails a browser of the editor shows (the one in that control), found by looking
// over its viewport, on the main thread.
std::vector<QPoint> Thumbnails(const QString& browser, size_t wanted) {
  std::vector<QPoint> found;
  std::vector<const void*> seen;
  QWidget* page = ShownControl("FormDocHE2", browser);
  auto* view = page ? page->findChild<sources::TThumbnailView*>() : nullptr;
  if (view == nullptr || !view->isVisible()) return found;
  const QWidget& port = *view->viewport();
  for (int y = 4; y < port.height() && found.size() < wanted; y += 8)
    for (int x = 4; x < port.width() && found.size() < wanted; x += 8)
      if (const void* viewer = view->ViewerAt({x, y});
          viewer != nullptr && std::find(seen.begin(), seen.end(), viewer) == seen.end()) {
        seen.push_back(viewer);
        // The middle of the cell, a little way in from where it was met.
        found.push_back(testsupport::ShownAt(port, {x + 20, y + 20}));
      }
  return found;
}

// A point of the current page, in the album's units, where it shows, on the main thread: the
// page lies offset in the view, which draws it inside a margin.
QPoint OnPage(float docX, float docY) {
  QWidget* editor = Window("FormDocHE2");
  const album::TDocument* album = editor::ApplicationFacadeHE::GetInstance().GetDocument();
  auto* view = editor ? editor->findChild<engine::TQtDocumentView*>() : nullptr;
  if (album == nullptr || view == nullptr) return {};
  const platform::TFloatPoint at = *album->GetCurrentPage()->LocalToScreen({docX, docY});
  return testsupport::ShownAt(*view->viewport(), {static_cast<int>(at.X), static_cast<int>(at.Y)});
}

// The pictures of the current page's backgrounds, on the main thread.
std::vector<std::string> BackgroundFiles() {
  std::vector<std::string> files;
  const album::TDocument* album = editor::ApplicationFacadeHE::GetInstance().GetDocument();
  if (album == nullptr) return files;
  const album::TPage& page = *album->GetCurrentPage();
  for (int i = 0; i < page.GetShapeCount(); ++i)
    if (const auto* background = dynamic_cast<const album::TBackGround*>(page.GetShapes(i)))
      files.push_back(background->FileName());
  return files;
}

// The middle of the first control shown in a container, on the main thread.
QPoint FirstChoice(const QString& window, const QString& container) {
  QWidget* box = ShownControl(window, container);
  if (box == nullptr) return {};
  for (QWidget* choice : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (choice->isVisible()) return testsupport::ShownAt(*choice, choice->rect().center());
  return {};
}

// The middle of the drag button below a label of the toolbox, on the main thread.
QPoint ButtonBelow(const QString& window, const QString& label) {
  QWidget* text = ShownControl(window, label);
  if (text == nullptr) return {};
  const sources::TDragButtonView* below = nullptr;
  // Only the label's own column: a panel of it (the picture box's) holds buttons of its own.
  for (const auto* button :
       text->parentWidget()->findChildren<sources::TDragButtonView*>(Qt::FindDirectChildrenOnly))
    if (button->isVisible() && button->y() > text->y() &&
        (below == nullptr || button->y() < below->y()))
      below = button;
  return below != nullptr ? testsupport::ShownAt(*below, below->rect().center()) : QPoint();
}

// The border of the current page's photo frame of that rank: on or off, colour and width.
std::string BorderOfFrame(int rank) {
  const album::TDocument* album = editor::ApplicationFacadeHE::GetInstance().GetDocument();
  if (album == nullptr) return {};
  const album::TPage& page = *album->GetCurrentPage();
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    auto* frame = dynamic_cast<album::TBitmapShape*>(page.GetShapes(i));
    if (frame == nullptr || page.IndexOfBackground(frame) || rank-- > 0) continue;
    const album::TMarc* border = frame->FindEffect<album::TMarc>();
    return border == nullptr ? "none"
                             : std::to_string(border->GetActive()) + " " +
                                   std::to_string(static_cast<uint32_t>(border->GetColor())) + " " +
                                   std::to_string(border->GetWidth());
  }
  return {};
}

// The current page's multi-line text boxes.
int TextBoxCount() {
  const album::TDocument* album = editor::ApplicationFacadeHE::GetInstance().GetDocument();
  if (album == nullptr) return -1;
  const album::TPage& page = *album->GetCurrentPage();
  int boxes = 0;
  for (int i = 0; i < page.GetShapeCount(); ++i)
    boxes += dynamic_cast<const album::TMemoShape*>(page.GetShapes(i)) != nullptr;
  return boxes;
}

int ShapeCount() {
  const album::TDocument* album = editor::ApplicationFacadeHE::GetInstance().GetDocument();
  return album != nullptr ? album->GetCurrentPage()->GetShapeCount() : -1;
}

class ManualRoadTest : public ProgramFlowOnScreens {
 protected:
  // JPEGs of camera proportions with a picture in them: gradients and bands.
  static std::vector<fs::path> WriteCameraPhotos(const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<fs::path> written;
    for (int i = 0; i < 6; ++i) {
      platform::TBitmap32 picture(i % 2 ? 600 : 800, i % 2 ? 800 : 600);
      for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
          picture.SetPixel(
              x, y,
              0xFF000000 | static_cast<uint32_t>(((x * 255 / picture.Width()) << 16) |
                                                 ((y * 255 / picture.Height()) << 8) |
                                                 ((i * 40 + (x / 50 % 2) * 60) & 0xFF)));
      const fs::path file = folder / ("IMG_000" + std::to_string(i + 1) + ".jpg");
      foundation::SaveBitmap32ToFile(picture, file, ".JPG");
      written.push_back(file);
    }
    return written;
  }

  // The road, step by step; the first step the user cannot take ends it with its name and why.
  std::string Road(const fs::path& photos) {
    TCustomer me(Inbox());
    const testsupport::TDesktopUser& user = me.User();
    std::string step;
    const auto started = std::chrono::steady_clock::now();
    int steps = 0;
    const auto at = [&](const char* name) {
      // What the user sees as the step begins.
      if (steps > 0) user.Look([&] { SaveScreen("manual-road-" + std::to_string(steps)); });
      ++steps;
      step = name;
      std::fprintf(
          stderr, "%6.1f s: %s\n",
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), name);
    };
    try {
      at("the login on the splash");
      me.WaitFor("Splash");
      me.TypeInto("Splash", "EMail", kMail);
      me.TypeInto("Splash", "EPassword", kPassword);
      me.Click("Splash", "btnModif");
      me.WaitFor("FrmNewOpen");

      at("ALB2020 by hand");
      me.ClickText("FrmNewOpen", QString::fromUtf8("Álbumes"));
      me.WaitFor("FormSelProds");
      me.Click("FormSelProds", "btnnext");
      me.WaitFor("FrmAutoManual");
      me.ClickAway("FrmAutoManual", "BManual");
      me.WaitFor("FormMsg");
      me.ClickAway("FormMsg", "BAceptar");
      me.WaitForAlbum();

      at("\"Buscar mis imágenes\" on the folder of photos");
      // The explorer stands beside the page or in the tab "Mis fotos", where the user last put
      // it.
      if (!user.Look([] { return Middle(ShownControl("FormDocHE2", "BSeldir2")).has_value(); }))
        me.ClickTab("FormDocHE2", "pgtemplates", "Mis fotos");
      me.Click("FormDocHE2", "BSeldir2");
      me.WaitFor("TFrmSelectCarpeta");
      me.OpenInFolderTree(QString::fromUtf8("Mis imágenes"), std::getenv("HOME"), photos);
      me.Click("TFrmSelectCarpeta", "btnsend");
      if (!user.WaitUntil([] { return Thumbnails("TFrameExplorerImas2", 2).size() == 2; },
                          [&] { return me.Progress(); }, std::chrono::seconds(30)))
        throw EStopped("the explorer shows no photos of the folder");

      at("two photos dragged into frames");
      const auto pageShown = [] {
        const auto* label = qobject_cast<QLabel*>(ShownControl("FormDocHE2", "pg_lbl"));
        return label != nullptr ? label->text() : QString();
      };
      const QString cover = user.Look(pageShown);
      me.Click("FormDocHE2", "btnnext");
      if (!user.WaitUntil([&] { return pageShown() != cover; }, [&] { return me.Progress(); },
                          std::chrono::seconds(20)))
        throw EStopped("\"Página siguiente\" stays on " + cover.toStdString());
      for (int i = 0; i < 2; ++i) {
        // Where they are now: the window may have moved its panels since the last look.
        const std::vector<QPoint> empty = me.Settled([] { return FramesOnScreen(true); });
        const std::vector<QPoint> thumbs =
            me.Settled([] { return Thumbnails("TFrameExplorerImas2", 2); });
        if (empty.empty())
          throw EStopped("the page has no empty frame for photo " + std::to_string(i + 1));
        user.Drag(thumbs[i], empty.front());
        if (!user.WaitUntil([&] { return FramedPhotoCount() > i || LowResolution(); },
                            [&] { return me.Progress(); }, std::chrono::seconds(20)))
          throw EStopped("photo " + std::to_string(i + 1) + " reached no frame");
        me.AnswerLowResolution();
        if (!user.WaitUntil([&] { return FramedPhotoCount() > i; }, [&] { return me.Progress(); },
                            std::chrono::seconds(20)))
          throw EStopped("photo " + std::to_string(i + 1) + " reached no frame");
      }
      const std::vector<QPoint> frames = me.Settled([] { return FramesOnScreen(); });

      at("a background and a text box dragged onto the page");
      const std::vector<std::string> backgrounds = user.Look(BackgroundFiles);
      me.ClickTab("FormDocHE2", "pgtemplates", "Fondos");
      const std::vector<QPoint> pictures = me.Settled([] { return Thumbnails("tsfondos", 1); });
      if (pictures.empty()) throw EStopped("the backgrounds tab shows no background");
      // On the left page's margin, beside its frame.
      user.Drag(pictures.front(), user.Look([] { return OnPage(10, 100); }));
      const auto backgroundChanged = [&] { return BackgroundFiles() != backgrounds; };
      // A spread asks which of its pages takes the background: the first choice.
      if (!user.WaitUntil([&] { return Window("FormBkCfg") != nullptr || backgroundChanged(); },
                          [&] { return me.Progress(); }, std::chrono::seconds(20)))
        throw EStopped("the background reached no page");
      if (user.Look([] { return Window("FormBkCfg") != nullptr; })) {
        me.WaitFor("FormBkCfg");
        user.Click(me.Settled([] { return FirstChoice("FormBkCfg", "cntBtn"); }));
      }
      if (!user.WaitUntil(
              backgroundChanged, [&] { return me.Progress(); }, std::chrono::seconds(20)))
        throw EStopped("the page keeps its background");
      const int before = user.Look(TextBoxCount);
      me.ClickTab("FormDocHE2", "pgtemplates", "Nuevos textos y casillas");
      const QPoint textButton = me.Settled([] { return ButtonBelow("FormDocHE2", "LTexteMulti"); });
      // Between the right page's two frames: the box reaches down over the lower one.
      user.Drag(textButton, user.Look([] { return OnPage(300, 100); }));
      if (!user.WaitUntil([&] { return TextBoxCount() > before; }, [&] { return me.Progress(); },
                          std::chrono::seconds(20)))
        throw EStopped("no text box on the page");

      at("a frame's border changed in the property frame");
      const std::string border = user.Look([] { return BorderOfFrame(0); });
      user.Click(user.Look([] { return FramesOnScreen(); }).front());
      me.ClickTab("FormDocHE2", "POptions", "Bordes");
      me.Tick("FormDocHE2", "CBMarcVisible");
      if (!user.WaitUntil([&] { return BorderOfFrame(0) != border; }, [&] { return me.Progress(); },
                          std::chrono::seconds(20)))
        throw EStopped("the frame keeps its border");

      at("the shape menu");
      user.Click(me.Settled([] { return FramesOnScreen(); }).front(), 3);
      me.WaitFor("QMenu");
      user.Key("Escape");
      if (!user.WaitUntil([] { return Window("QMenu") == nullptr; }, [&] { return me.Progress(); },
                          std::chrono::seconds(10)))
        throw EStopped("Escape leaves the shape menu open");

      at("a frame deleted and the deletion undone");
      const int shapes = user.Look(ShapeCount);
      const int photos = user.Look(FramedPhotoCount);
      const auto until = [&](const std::function<bool()>& seen, const char* otherwise) {
        if (!user.WaitUntil(
                seen, [&] { return me.Progress(); }, std::chrono::seconds(20)))
          throw EStopped(otherwise);
      };
      // The upper frame of the right page, which the text box leaves clear. From the frame
      // chosen before, a click on another frame keeps the choice (the album's frames are not
      // fixed): the user lets go of it with a click beside the page. Delete takes the photo out
      // first, then the frame.
      user.Click(user.Look([] { return OnPage(-10, -10); }));
      user.Click(me.Settled([] { return FramesOnScreen(); }).at(1));
      user.Key("Delete");
      until([&] { return FramedPhotoCount() == photos - 1; }, "Delete left the photo");
      user.Key("Delete");
      until([&] { return ShapeCount() == shapes - 1; }, "Delete left the empty frame");
      // The editor undoes with its toolbar's "Deshacer": it binds no key to it.
      me.Click("FormDocHE2", "btnUndo");
      until([&] { return ShapeCount() == shapes; }, "the undo did not bring the frame back");
      me.Click("FormDocHE2", "btnUndo");
      until([&] { return FramedPhotoCount() == photos || LowResolution(); },
            "the undo did not bring the photo back");
      me.AnswerLowResolution();
      until([&] { return FramedPhotoCount() == photos; }, "the undo did not bring the photo back");

      at("saved");
      me.Click("FormDocHE2", "Guardar");
      me.WaitFor("QFileDialog");
      user.Type(QString::fromStdString((Projects() / "a_mano.nvc2").string()));
      user.Key("Return");
      if (!user.WaitUntil([] { return fs::exists(Projects() / "a_mano.nvc2"); },
                          [&] { return me.Progress(); }))
        throw EStopped("no project saved");

      at("reopened from the start page");
      me.Click("FormDocHE2", "Volver");
      me.WaitFor("FrmNewOpen");
      me.Click("FrmNewOpen", "BOpen");
      me.WaitFor("FormOpenAlb");
      me.Choose("FormOpenAlb", "spSkinDriveComboBox1",
                QString::fromStdString(Projects().filename().string()));
      if (!user.WaitUntil([&] { return ShownControl("FormOpenAlb", "JamShelllist1") != nullptr; },
                          [&] { return me.Progress(); }, std::chrono::seconds(20)))
        throw EStopped("the projects folder shows no projects");
      me.ClickItem("FormOpenAlb", "JamShelllist1", "a_mano");
      me.Click("FormOpenAlb", "btnNext");
      me.WaitFor("FormDocHE2");

      at("40 pages in \"Opciones del producto\"");
      me.ClickTab("FormDocHE2", "pgtemplates", "Opciones del producto");
      me.Choose("FormDocHE2", "CBpag", "40");
      // The album grows behind a progress bar; the title counts its pages once it has grown.
      if (!user.WaitUntil(
              [] {
                const QWidget* editor = Window("FormDocHE2");
                return editor != nullptr &&
                       editor->windowTitle().contains(QStringLiteral("[40 páginas"));
              },
              [&] { return me.Progress(); }))
        throw EStopped("the album keeps its page count");

      at("ordered by Internet");
      me.Click("FormDocHE2", "Encargar");
      me.WaitFor("FrmConfirmaCompra");
      me.ClickAway("FrmConfirmaCompra", "BAceptar");
      // An album changed since it was saved is saved first, when the user says so.
      if (!user.WaitUntil(
              [] { return Window("QMessageBox") != nullptr || Window("Frm_Burn_Ftp") != nullptr; },
              [&] { return me.Progress(); }))
        throw EStopped("the purchase's confirmation leads nowhere");
      if (user.Look([] { return Window("QMessageBox") != nullptr; })) {
        me.WaitFor("QMessageBox");
        me.ClickText("QMessageBox", "&Si");
      }
      me.WaitFor("Frm_Burn_Ftp");
      me.ClickAway("Frm_Burn_Ftp", "BEnviarInternet");
      me.WaitFor("frmSendAlbum");
      me.Click("frmSendAlbum", "CBEnvioFTP");
      me.Click("frmSendAlbum", "BNext");
      me.WaitFor("frmcarrito");
      me.Click("frmcarrito", "RBSeguir");
      me.ClickAway("frmcarrito", "BAceptar");
      me.WaitFor("FrmNewOpen");
    } catch (const std::exception& stopped) {
      user.Look([] { SaveScreen("manual-road-stopped"); });
      return "stopped at " + step + ": " + stopped.what() + "\n" + user.Look(ShownWindows);
    }
    return {};
  }

  // The whole screen, beside the test's other pictures.
  static void SaveScreen(const std::string& picture) {
    const fs::path dir = fs::path(PB_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString((dir / (picture + ".png")).string()));
  }

  // The windows on the screen where the road stopped, from the top.
  static std::string ShownWindows() {
    std::string shown = "shown:";
    for (const QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) {
        const QRect at = window->frameGeometry();
        shown += " " + window->objectName().toStdString() + "(" +
                 window->metaObject()->className() + (window->isActiveWindow() ? ", active" : "") +
                 (QApplication::activeModalWidget() == window ? ", modal" : "") + ") " +
                 std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                 std::to_string(at.width()) + "x" + std::to_string(at.height()) + ";";
      }
    return shown;
  }

  static int FramedPhotoCount() { return static_cast<int>(FramedPhotos().size()); }
};

TEST_P(ManualRoadTest, ACustomerBuildsAnAlbumByHandWithMouseAndKeysAndOrdersIt) {
  const fs::path photos = fs::path(std::getenv("HOME")) / "Imágenes" / "vacaciones";
  WriteCameraPhotos(photos);
  ASSERT_EQ(stageStatus_, 0) << "staging the sample failed";
  // The program's own dialogs, each in its own event loop, as main() has them.
  foundation::SetDialogRunner(nullptr);
  services_ = std::make_unique<shell::TProgramServices>(browser_);
  services_->Initialize();
  start_ = std::make_unique<shell::TProgramStart>(std::vector<std::string>{});
  start_->Run();
  std::string stopped;
  std::thread customer([&] {
    stopped = Road(photos);
    testsupport::TDesktopUser().Look([] { QCoreApplication::exit(0); });
  });
  QApplication::exec();
  customer.join();
  foundation::SetDialogRunner(&dialogs_);
  if (kKnownStop != nullptr) {
    ASSERT_EQ(stopped.rfind("stopped at " + std::string(kKnownStop) + ":", 0), 0u)
        << (stopped.empty() ? "the road passes its known stop: clear kKnownStop" : stopped);
    std::fprintf(stderr, "the road's known stop: %s\n", stopped.c_str());
    return;
  }
  ASSERT_EQ(stopped, "");

  // The order in the stand-in's inbox: the variant of the page count chosen, the two photos as
  // its production images, every page of the product's size.
  EXPECT_EQ(LastArgs("nuevoPedido").value("codigo_coleccion", ""), kVariant);
  const order::TReadPackage package = OrderedPackage();
  const std::string definition = OrderedDefinition(package);
  EXPECT_NE(definition.find(std::string("<collection>") + kVariant + "</collection>"),
            std::string::npos)
      << definition.substr(0, 400);
  std::set<std::string> pictures;
  for (const order::TReadPackage::TRecord& record : package.Records)
    if (fs::path(record.Name).extension() == ".jpg") pictures.insert(record.Name);
  EXPECT_EQ(FramedPictures(definition), pictures);
  EXPECT_EQ(pictures.size(), 2u);
  pugi::xml_document parsed;
  ASSERT_TRUE(parsed.load_string(definition.c_str())) << definition.substr(0, 400);
  int pages = 0;
  for (const pugi::xpath_node& page : parsed.select_nodes("//pag")) {
    const pugi::xml_node size = page.node().child("size");
    const float width = size.attribute("width").as_float();
    const float height = size.attribute("height").as_float();
    EXPECT_EQ(height, kPageSide) << "page " << pages;
    EXPECT_TRUE(width == kPageSide || width == 2 * kPageSide) << "page " << pages << ": " << width;
    ++pages;
  }
  EXPECT_GT(pages, 0) << "pages in the definition";
}

INSTANTIATE_TEST_SUITE_P(Screens, ManualRoadTest, ::testing::Values(kSmallScreen, kWideScreen));

}  // namespace
}  // namespace programflow
