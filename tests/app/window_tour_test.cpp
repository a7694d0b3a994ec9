// The windows a customer meets beside the two roads of program_flow_test, each on both screens
// and each given the window check: the mail window, every resource tab of the editor on the
// cover and on a spread, the background's zone question, the property frame on each of its tabs,
// the preview with its tip and the order's burn window.
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/facade/application_facade_he.h"
#include "engine/ui/qt_document_view.h"
#include "program_flow.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/drag_object2.h"
#include "sources/drag/viewer_drag_source.h"
#include "sources/ui/drag_payload.h"
#include "sources/ui/thumbnail_view.h"
#include "support/ui/pointer.h"

namespace programflow {
namespace {

namespace fs = std::filesystem;

class WindowTourTest : public ProgramFlowOnScreens {
 protected:
  // Whether the dialog has come, answered by the script.
  bool Shows(const char* dialog) const {
    return std::count(dialogs_.ShownDialogs.begin(), dialogs_.ShownDialogs.end(),
                      QLatin1String(dialog)) > 0;
  }
  static bool OnTheScreen(const QWidget& control) {
    const QRect place(control.mapToGlobal(QPoint(0, 0)), control.size());
    return !place.isEmpty() && control.screen()->availableGeometry().contains(place);
  }
  // Each tab of a tab widget clicked in turn, the window checked on each; wider or higher than
  // the screen it fails, whatever else of it is still being mended.
  void CheckEachTab(QWidget& window, QTabWidget& tabs) {
    for (int i = 0; i < tabs.count(); ++i) {
      if (!tabs.isTabEnabled(i) || !tabs.isTabVisible(i)) continue;
      testsupport::ClickTab(*tabs.tabBar(), i);
      EXPECT_EQ(tabs.currentIndex(), i) << "the click on " << tabs.tabText(i).toStdString();
      CheckWindow(window);
      const QSize frame = window.frameGeometry().size();
      const QSize screen = window.screen()->availableGeometry().size();
      EXPECT_TRUE(frame.width() <= screen.width() && frame.height() <= screen.height())
          << window.objectName().toStdString() << " is " << frame.width() << " x " << frame.height()
          << " on the tab " << tabs.tabText(i).toStdString();
    }
  }
};

// The page's first photo frame, where it shows in the editor.
QPoint FirstFrame(QWidget& editor) {
  const album::TDocument& album = *editor::ApplicationFacadeHE::GetInstance().GetDocument();
  const album::TPage& page = *album.GetCurrentPage();
  auto* view = editor.findChild<engine::TQtDocumentView*>();
  if (view == nullptr) throw std::runtime_error("no page view in the editor");
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    const auto* frame = dynamic_cast<const album::TBitmapShape*>(page.GetShapes(i));
    if (frame == nullptr || page.IndexOfBackground(frame)) continue;
    const platform::TFloatPoint at = album.DocToClient(
        {frame->DocLeft() + frame->DocWidth() / 2, frame->DocTop() + frame->DocHeight() / 2});
    return view->viewport()->mapToGlobal(QPoint(static_cast<int>(at.X), static_cast<int>(at.Y)));
  }
  throw std::runtime_error("no photo frame on the page");
}

// The first thumbnail of the tab dragged onto the middle of the page shown, each drag event sent to
// the widget under that point, as the program's own drag delivers them.
void DropFirstThumbnail(QWidget& tab, QWidget& editor) {
  auto* view = tab.findChild<sources::TThumbnailView*>();
  if (view == nullptr || view->Frame().GetViewers().empty())
    throw std::runtime_error("no thumbnail in " + tab.objectName().toStdString());
  auto* item = dynamic_cast<sources::TDragObject2*>(view->Frame().GetViewers().front().get());
  if (item == nullptr) throw std::runtime_error("the thumbnail is no drag object");
  sources::TViewerDragSource source({item});
  const sources::TDragPayload payload(source);
  const std::unique_ptr<QMimeData> data = payload.MimeData();
  auto* page = editor.findChild<engine::TQtDocumentView*>();
  if (page == nullptr) throw std::runtime_error("no page view in the editor");
  const album::TDocument& album = *editor::ApplicationFacadeHE::GetInstance().GetDocument();
  const album::TPage& shown = *album.GetCurrentPage();
  const platform::TFloatPoint middle = album.DocToClient(
      {shown.DocLeft() + shown.DocWidth() / 2, shown.DocTop() + shown.DocHeight() / 2});
  const QPoint global =
      page->viewport()->mapToGlobal(QPoint(static_cast<int>(middle.X), static_cast<int>(middle.Y)));
  QWidget* under = QApplication::widgetAt(global);
  if (under == nullptr) throw std::runtime_error("nothing under the page's middle");
  const QPoint at = under->mapFromGlobal(global);
  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(under, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(under, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(under, &drop);
}

TEST_P(WindowTourTest, EveryWindowOfTheEditorAndTheOrderFitsItsScreen) {
  StartAndLogIn();
  ExpectLikeReference(*ShownWindow("FrmNewOpen"), "start-page");
  // The contact mailbox, left without sending.
  AnswerDialog([this](QDialog& mail) {
    ExpectLikeReference(mail, "mail-window");
    Control<QAbstractButton>(mail, "JvXPButton1").click();
    return mail.result();
  });
  ClickOn(Control<QWidget>("FrmNewOpen", "L2"));

  NewAlbum("BManual");
  QWidget& editor = Editor();
  auto& resources = Control<QTabWidget>(editor, "pgtemplates");
  CheckEachTab(editor, resources);
  // Off the cover the tabs change: the backgrounds come, the templates follow the spread.
  const album::TDocument& album = *editor::ApplicationFacadeHE::GetInstance().GetDocument();
  ClickOn(Control<QWidget>(editor, "btnnext"));
  ASSERT_TRUE(Until([&] { return !album.GetCurrentPage()->IsCover(); })) << "a spread shows";
  ASSERT_TRUE(resources.isTabVisible(resources.indexOf(&Control<QWidget>(editor, "tsfondos"))))
      << "the backgrounds are offered on a spread";
  CheckEachTab(editor, resources);
  // A background dropped on the spread asks for its zone, left unanswered.
  AnswerDialog([](QDialog& zones) {
    if (zones.objectName() != QLatin1String("FormBkCfg")) {
      std::string texts;
      for (QLabel* label : zones.findChildren<QLabel*>())
        texts += label->text().toStdString() + "|";
      ADD_FAILURE() << zones.objectName().toStdString() << ": " << texts;
      return int(QDialog::Rejected);
    }
    Control<QAbstractButton>(zones, "btnclose").click();
    return zones.result();
  });
  DropFirstThumbnail(Control<QWidget>(editor, "tsfondos"), editor);
  EXPECT_TRUE(Shows("FormBkCfg")) << "the background's zone question";

  // A photo frame chosen on the page brings the property frame, on each of its tabs where
  // the screen shows it.
  ASSERT_TRUE(Until([&] { return editor.isEnabled(); }));
  // The page shows under the pointer again once the question's window has gone.
  const QPoint frame = FirstFrame(editor);
  ASSERT_TRUE(Until([&] {
    QWidget* under = QApplication::widgetAt(frame);
    return under != nullptr && editor.isAncestorOf(under);
  })) << "the page under the frame's middle";
  testsupport::ClickAt(frame);
  QWidget& properties = Control<QWidget>(editor, "TFrameBitmapHE");
  ASSERT_TRUE(Until([&] { return properties.isVisible(); })) << "the property frame shows";
  if (OnTheScreen(properties))
    CheckEachTab(editor, Control<QTabWidget>(properties, "POptions"));
  else
    EXPECT_TRUE(Mending(editor)) << "the property frame is out of sight";

  // Saved, so that the order has nothing to ask.
  AnswerSaveAs(Projects() / "recorrido.nvc2");
  ClickOn(Control<QWidget>(editor, "Guardar"));
  ASSERT_TRUE(Until([&] { return fs::exists(Projects() / "recorrido.nvc2"); }));

  // The preview over the whole screen, and its tip over it.
  AnswerDialog([](QDialog& tip) { return tip.result(); });
  ClickOn(Control<QWidget>(editor, "Previsualizar"));
  QWidget& preview = Shown("FormPreview");
  ASSERT_TRUE(Until([&] { return Shows("FormAlertPreview"); })) << "the preview's tip";
  ClickOn(Control<QWidget>(preview, "btnok"));
  ASSERT_TRUE(Until([&] { return !preview.isVisible(); }));

  // The order's confirmation, the channel chooser and the burn window, left without burning.
  AnswerDialog([this](QDialog& confirmation) {
    ExpectLikeReference(confirmation, "purchase-confirmation");
    Control<QAbstractButton>(confirmation, "BAceptar").click();
    return confirmation.result();
  });
  AnswerDialog([](QDialog& chooser) {
    Control<QAbstractButton>(chooser, "BGrabar").click();
    return chooser.result();
  });
  AnswerDialog([this](QDialog& burn) {
    ExpectLikeReference(burn, "burn-window");
    return int(QDialog::Rejected);
  });
  ClickOn(Control<QWidget>(editor, "Encargar"));
  EXPECT_TRUE(Until([&] { return Shows("FrmBurn"); })) << "the burn window";
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowTourTest, ::testing::Values(kSmallScreen, kWideScreen));

}  // namespace
}  // namespace programflow
