#pragma once

// The editor window as the program makes it, over a facade of its own and a sample
// installation, with the thumbnail loads pumped by the test and the window's timers advanced by
// hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabWidget>
#include <chrono>
#include <optional>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/ui/resources/collection_tabs.h"
#include "editor/ui/resources/resource_tabs_panel.h"
#include "editor/ui/window/form_doc_he2.h"
#include "editor/ui/window/qt_document_host.h"
#include "engine/ui/qt_document_view.h"
#include "facade/facade_fixture.h"
#include "foundation/settings/settings.h"
#include "platform/manual_timer.h"
#include "platform/queued_dispatcher.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/drag_object2.h"
#include "sources/drag/viewer_drag_source.h"
#include "sources/sources_test_support.h"
#include "sources/ui/embedded_browser.h"
#include "sources/ui/frm_collection.h"

namespace editortest {

// Stands in for the collection frames' web view: the address it was sent to.
class TPageStandIn : public sources::IEmbeddedBrowser {
 public:
  explicit TPageStandIn(QStringList& shown) : FShown(shown) {}
  QWidget* Widget() override { return &FWidget; }
  void Navigate(const QString& address) override { FShown << address; }

 private:
  QStringList& FShown;
  QWidget FWidget;
};

class EditorWindowFixture : public FacadeFixture {
 protected:
  EditorWindowFixture() {
    foundation::App();
    platform::SetTimerFactory(&Timers);
  }
  ~EditorWindowFixture() override {
    Window.reset();
    Facade.CloseProject();
    platform::SetTimerFactory(nullptr);
    for (const std::filesystem::path& file : Made) std::filesystem::remove(file);
    for (const std::filesystem::path& folder : MadeFolders) std::filesystem::remove_all(folder);
  }
  editor::TFormDocHE2& MakeWindow(const std::vector<std::string>& arguments = {}) {
    Window.emplace(Facade, arguments);
    Window->Model().OnDiagnosticMail = [](const std::string&) {};
    Window->ResourceTabs().Collections().BrowserFactory = [this](QWidget*) {
      return std::make_unique<TPageStandIn>(ShownPages);
    };
    return *Window;
  }
  // A book of a cover and two spreads; the resource wait has ended.
  album::TDocument& OpenAlbum(bool batchMode = false, const TFiles& files = {}) {
    editor::TLoadRequest request;
    request.File = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n", {"SC", "EE", "EE"}, files);
    request.CollectionPages = {"http://127.0.0.1:1/c", "", "http://127.0.0.1:1/m", ""};
    Window->Model().SetRequest(request);
    Window->Model().OpenProject(batchMode, dir_.path());
    return AlbumShown();
  }
  // The album the window opened, once its resource wait has ended.
  album::TDocument& AlbumShown() {
    EXPECT_NE(Facade.GetDocument(), nullptr);
    editor::TResourceWait& wait = Window->ResourceTabs().Wait();
    EXPECT_TRUE(
        Dispatcher.ProcessUntil([&] { return wait.AllLoaded(); }, std::chrono::seconds(20)));
    Timers.Advance(editor::TResourceWait::kWaitIntervalMs);
    return *Facade.GetDocument();
  }
  QTabWidget& Pager() { return *foundation::Child<QTabWidget>(*Window, "pgtemplates"); }
  QStringList Tabs() {
    QStringList tabs;
    for (int i = 0; i < Pager().count(); ++i) tabs << Pager().tabText(i);
    return tabs;
  }
  sources::TFrameEntradaSingle& Browser(editor::TBrowserKind kind) {
    return *Window->ResourceTabs().Browsers().Browser(kind);
  }
  // A folder of the installation made for the test, removed afterwards with what it holds.
  void MakeFolder(const std::filesystem::path& folder) {
    if (!std::filesystem::exists(folder)) MadeFolders.push_back(folder);
    std::filesystem::create_directories(folder);
  }
  // A picture the test leaves in a folder of the installation, removed afterwards.
  void Leave(const std::filesystem::path& file, bool signedItem) {
    MakeFolder(file.parent_path());
    sources::WritePicture(file, 8, 8);
    if (signedItem)
      testsupport::WriteFileBytes(
          file, testsupport::ReadFileBytes(file) + foundation::PictureSignatureMarker());
    Made.push_back(file);
  }
  // The page's photo frames, not its backgrounds.
  static std::vector<album::TBitmapShape*> Frames(const album::TPage& page) {
    std::vector<album::TBitmapShape*> frames;
    for (int i = 0; i < page.GetShapeCount(); ++i)
      if (auto* frame = dynamic_cast<album::TBitmapShape*>(page.GetShapes(i));
          frame && !page.IndexOfBackground(frame))
        frames.push_back(frame);
    return frames;
  }
  // Drops the browser's first viewer on the middle of the current page.
  static void DropFirst(album::TDocument& document, sources::TFrameEntradaSingle& browser) {
    auto* viewer = dynamic_cast<sources::TDragObject2*>(browser.GetViewers().front().get());
    ASSERT_NE(viewer, nullptr) << "a drag object";
    const sources::TViewerDragSource source({viewer});
    const album::TPage& page = *document.GetCurrentPage();
    const platform::TFloatPoint at =
        document.DocToClient({page.DocWidth() * 3 / 4, page.DocHeight() / 2});
    document.DragDrop(&source, static_cast<int>(at.X), static_cast<int>(at.Y));
  }

  // The window's point that shows the current page's point (in millimetres).
  QPoint WindowPointOf(float docX, float docY) {
    QWidget& page = *PageView().viewport();
    // The page's own point: the page lies offset in the document.
    const platform::TFloatPoint at =
        *Facade.GetDocument()->GetCurrentPage()->LocalToScreen({docX, docY});
    return page.mapTo(&*Window, QPoint(static_cast<int>(at.X), static_cast<int>(at.Y)));
  }
  engine::TQtDocumentView& PageView() {
    return *static_cast<editor::TQtDocumentHost&>(Window->DocumentHost()).View();
  }
  // Drags the data over the window's point that shows the current page's point (millimetres)
  // and drops it there, each event sent to the widget under the point as the program's drag
  // would; whether the page view took the drag.
  bool DropAt(const QMimeData& data, float docX, float docY) {
    QCoreApplication::processEvents();
    const QPoint inWindow = WindowPointOf(docX, docY);
    QWidget* under = Window->childAt(inWindow);
    EXPECT_EQ(under, PageView().viewport()) << "the page shows there";
    if (under == nullptr) return false;
    const QPoint at = under->mapFrom(&*Window, inWindow);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &drop);
    return drop.isAccepted();
  }

  // Presses and releases the mouse button over the middle of the control, each event sent to
  // the widget of the window under the point; false when the control is hidden there.
  bool ClickOn(QWidget& control, Qt::MouseButton button = Qt::LeftButton) {
    return ClickAt(control, control.rect().center(), button);
  }
  // The same at a point of the control.
  bool ClickAt(QWidget& control, const QPoint& point, Qt::MouseButton button = Qt::LeftButton) {
    QCoreApplication::processEvents();
    QWidget& window = *control.window();
    const QPoint inWindow = control.mapTo(&window, point);
    QWidget* under = window.childAt(inWindow);
    if (under != &control && !control.isAncestorOf(under)) return false;
    const QPointF at = under->mapFrom(&window, inWindow);
    const QPointF global = window.mapToGlobal(inWindow);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(under, &release);
    return true;
  }

  platform::TQueuedDispatcher Dispatcher;
  platform::TScopedDispatcher Scoped{Dispatcher};
  platform::TManualTimers Timers;
  foundation::TScriptedDialogRunner Dialogs;
  std::optional<editor::TFormDocHE2> Window;
  QStringList ShownPages;
  std::vector<std::filesystem::path> Made;
  std::vector<std::filesystem::path> MadeFolders;
};

}  // namespace editortest
