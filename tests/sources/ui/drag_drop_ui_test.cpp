/*
 * Drives the Qt side of dragging without a real pointer, by building mime data and sending events
 * to the widgets. A payload wraps a drag source and puts an identifier in the mime data; the drop
 * target over the view turns that back into the source and passes the drop to the document. The
 * tests follow it from there: the document's callback or new shape, the undo caption, and the
 * message boxes, which a scripted runner answers. The last test covers the other end, where a
 * mouse press on a toolbox control arms a drag.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWindow>

#include "sources/drag/do_clipart_shape.h"
#include "sources/drag/do_page_template.h"
#include "sources/drag/drag_ima.h"
#include "sources/drag/drag_object_color.h"
#include "sources/drag/drop_fixture.h"
#include "sources/ui/document_drop_target.h"
#include "sources/ui/drag_button_view.h"
#include "sources/ui/drag_color_panel.h"
#include "sources/ui/drag_payload.h"
#include "ui/ui_test_app.h"
#include "window_drag.h"

namespace sources {
namespace {

TEST(DragPayload, NamesItsSourceOnlyWhileItLivesAndOnlyInThisProcess) {
  foundation::App();
  TDragColor swatch(10, 10);
  TDragObjectColor drag(swatch);
  std::unique_ptr<QMimeData> data;
  {
    const TDragPayload payload(drag);
    // The mime data outlives the payload on purpose: its bytes stay the same, but once the payload
    // is gone they must lead to no source, not to a dangling pointer.
    data = payload.MimeData();
    EXPECT_EQ(TDragPayload::SourceOf(data.get()), &drag);
  }
  EXPECT_EQ(TDragPayload::SourceOf(data.get()), nullptr) << "the drag has ended";

  // Kept alive to the end, so that the copy with another process number is refused for that number
  // and not because its drag has ended.
  const TDragPayload payload(drag);
  const QByteArray ours = payload.MimeData()->data(TDragPayload::kMimeType);
  // The bytes are the process number, a colon and an id. The colon is kept here, so putting
  // another number in front gives a well-formed payload of a different process.
  const QByteArray id = ours.mid(ours.indexOf(':'));
  struct TCase {
    const char* Name;
    QString Format;
    QByteArray Bytes;
  };
  const TCase foreign[] = {
      {"another program's files", "text/uri-list", "file:///tmp/a.jpg\r\n"},
      {"another run of ours", TDragPayload::kMimeType, QByteArray::number(getpid() + 1) + id},
      {"no id", TDragPayload::kMimeType, QByteArray::number(getpid()) + ":"},
      {"garbage", TDragPayload::kMimeType, "\xff\xfe"},
  };
  for (const TCase& c : foreign) {
    QMimeData other;
    other.setData(c.Format, c.Bytes);
    EXPECT_EQ(TDragPayload::SourceOf(&other), nullptr) << c.Name;
  }
  EXPECT_EQ(TDragPayload::SourceOf(nullptr), nullptr);
}

// The album's view with the drop target over it, the size of the page at scale 1.
class DocumentDropUi : public DropFixture {
 protected:
  DocumentDropUi() {
    view_.resize(800, 500);
    // Starts with an empty undo list, so a caption found there later comes from the drop.
    document_.ClearUndo();
  }
  // Sends a drag over the document point and then drops it; whether the drag was accepted.
  bool DragAndDrop(const QMimeData& data, float docX, float docY) {
    const platform::TPoint p = At(docX, docY);
    const QPointF at(p.X, p.Y);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view_, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even when the entry was refused, so a test can show that the target ignores
    // it by itself and does not rely on Qt holding it back.
    QCoreApplication::sendEvent(&view_, &drop);
    return enter.isAccepted();
  }

  // Named before the view because members are built in this order and Qt allows no widget before
  // its application.
  QApplication& app_ = foundation::App();
  foundation::TScriptedDialogRunner dialogs_;
  QWidget view_;
  // Declared last, so it is destroyed before the view and the target never outlives the widget it
  // is attached to.
  TDocumentDropTarget target_{view_, document_};
};

TEST_F(DocumentDropUi, OurDragsDropAndOthersAreRefused) {
  int colours = 0;
  document_.OnDropColor = [&](album::TDocument*, const album::IDragSource&) { ++colours; };
  TDragColor swatch(10, 10);
  TDragObjectColor drag(swatch);
  const TDragPayload payload(drag);
  EXPECT_TRUE(DragAndDrop(*payload.MimeData(), 100, 100));
  EXPECT_EQ(colours, 1);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/a.jpg")});
  EXPECT_FALSE(DragAndDrop(files, 100, 100));
  EXPECT_EQ(colours, 1) << "a drop from another program does nothing";
  EXPECT_TRUE(view_.acceptDrops());
}

// The window hands a drag on to the widget under the pointer, and sends no more of it to a
// widget that refused its entry: a drag that comes in over the margin beside the page still
// drops on the page.
TEST_F(DocumentDropUi, ADragThatEntersBesideThePageDropsOnIt) {
  int colours = 0;
  document_.OnDropColor = [&](album::TDocument*, const album::IDragSource&) { ++colours; };
  TDragColor swatch(10, 10);
  TDragObjectColor drag(swatch);
  const TDragPayload payload(drag);
  const std::unique_ptr<QMimeData> data = payload.MimeData();
  // The whole page in the view, with room below it.
  document_.SetScale(1);
  // A widget has no window handle until its native window exists, and TWindowDrag needs one.
  view_.show();
  // Document row 350 is below the page but within the view's 500 rows, which the assertion further
  // down confirms.
  const platform::TPoint besidePage = At(100, 350), onPage = At(100, 100);
  const QPoint beside(besidePage.X, besidePage.Y), on(onPage.X, onPage.Y);
  ASSERT_TRUE(view_.rect().contains(beside));
  TWindowDrag pointer(*view_.windowHandle(), *data);
  pointer.Enter(beside);
  // The move is refused but the entry must not be, since after a refused entry the next move, onto
  // the page, would not reach the view.
  EXPECT_FALSE(pointer.Move(beside)) << "no drop beside the page";
  EXPECT_TRUE(pointer.Move(on));
  pointer.Drop(on);
  EXPECT_EQ(colours, 1);
}

TEST_F(DocumentDropUi, AnImportErrorIsShownAndTheShapeStillLands) {
  auto viewer = Viewer<TDOClipartShape>(dir_ / "fotos" / "perdida.png");
  TViewerDragSource source({viewer.get()});
  const TDragPayload payload(source);
  const int shapes = Page().GetShapeCount();
  // The answer is set before the drop, because the message comes up while the drop event is still
  // being handled.
  dialogs_.AnswerMessage(QMessageBox::Ok);
  EXPECT_TRUE(DragAndDrop(*payload.MimeData(), 100, 100));
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  EXPECT_TRUE(dialogs_.ShownMessages[0].Text.contains("perdida.png"));
  EXPECT_TRUE(shown_.empty()) << "the window shows it, not the sink it replaced for the drop";
  // The error is a warning and not a stop: the shape is added all the same and the drop can be
  // undone.
  EXPECT_EQ(Page().GetShapeCount(), shapes + 1);
  EXPECT_EQ(document_.GetUndoCaption(), "Arrastrar objeto");
}

TEST_F(DocumentDropUi, AFailedDropIsShownAndGoesNoFurther) {
  auto viewer =
      Viewer<TDOPageTemplate>(Picture("nada.jpg", 40, 30, dir_ / "plantillas" / "thumbs"));
  TViewerDragSource source({viewer.get()});
  const TDragPayload payload(source);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  // The drag is accepted because its source is one of ours; the failure comes later, when the
  // template is applied.
  EXPECT_TRUE(DragAndDrop(*payload.MimeData(), 100, 100));
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  const std::string text = dialogs_.ShownMessages[0].Text.toStdString();
  // rfind from position 0 finds the text only at the very start, so this checks that the message
  // begins with the two error texts in this order.
  EXPECT_EQ(text.rfind(std::string(TDragObject2::kDropError) + TDOPageTemplate::kApplyError, 0), 0u)
      << text;
  EXPECT_FALSE(viewer->Used());
}

// A press of any button but the left one arms no drag on the toolbox controls.
TEST(ToolboxControls, OnlyALeftPressArmsADrag) {
  foundation::App();
  QWidget panel;
  TDragColorPanel swatch(&panel);
  swatch.resize(30, 20);
  platform::TBitmap32 icon(32, 32);
  TDragButtonView button(&panel, std::make_unique<TDragIma>(icon, 49, 38));
  // The button takes its size from the model's 49 x 38, not from the 32 x 32 icon.
  EXPECT_EQ(button.size(), QSize(49, 38));
  EXPECT_EQ(swatch.toolTip(), QString::fromUtf8("Arrastrar al fondo de la página"));
  const auto press = [](QWidget& widget, Qt::MouseButton which) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), which, which,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
  };
  // The left button comes last: the drag it arms would otherwise still be there when the other
  // buttons are checked.
  for (const Qt::MouseButton which : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
    press(swatch, which);
    press(button, which);
    EXPECT_EQ(swatch.Model().Drag().Starting(), which == Qt::LeftButton) << which;
    EXPECT_EQ(button.Model().Drag().Starting(), which == Qt::LeftButton) << which;
  }
}

}  // namespace
}  // namespace sources
