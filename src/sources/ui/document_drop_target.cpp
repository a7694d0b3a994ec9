#include "sources/ui/document_drop_target.h"

#include <QDropEvent>
#include <QWidget>

#include "album/document/document.h"
#include "foundation/ui/dialog_runner.h"
#include "sources/drag/drag_object2.h"
#include "sources/ui/drag_payload.h"

namespace sources {

namespace {

// The drop's import errors go to the window for the time of the drop.
class TMessageSinkScope {
 public:
  explicit TMessageSinkScope(TDragObject2::TMessageSink sink)
      : FPrevious(TDragObject2::SetMessageSink(std::move(sink))) {}
  ~TMessageSinkScope() { TDragObject2::SetMessageSink(std::move(FPrevious)); }
  TMessageSinkScope(const TMessageSinkScope&) = delete;
  TMessageSinkScope& operator=(const TMessageSinkScope&) = delete;

 private:
  TDragObject2::TMessageSink FPrevious;
};

}  // namespace

TDocumentDropTarget::TDocumentDropTarget(QWidget& view, album::TDocument& document)
    : QObject(&view), FView(view), FDocument(document) {
  view.setAcceptDrops(true);
  view.installEventFilter(this);
}

bool TDocumentDropTarget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &FView) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
      Enter(static_cast<QDropEvent&>(*event));
      return true;
    case QEvent::DragMove:
      DragOver(static_cast<QDropEvent&>(*event));
      return true;
    case QEvent::Drop:
      Drop(static_cast<QDropEvent&>(*event));
      return true;
    default:
      return false;
  }
}

void TDocumentDropTarget::Enter(QDropEvent& event) {
  DragOver(event);
  // Qt sends no more of a drag to a widget that refused its entry: our drag is taken wherever it
  // comes in (over the margin beside the page too), and each move says whether it drops there.
  if (TDragPayload::SourceOf(event.mimeData()) == nullptr) return;
  event.setDropAction(Qt::CopyAction);
  event.accept();
}

void TDocumentDropTarget::DragOver(QDropEvent& event) {
  const album::IDragSource* source = TDragPayload::SourceOf(event.mimeData());
  const QPoint p = event.position().toPoint();
  bool accept = false;
  try {
    accept = source && FDocument.DragOver(source, p.x(), p.y());
  } catch (const std::exception&) {
    accept = false;  // a point the document cannot judge takes no drop
  }
  if (accept) {
    event.setDropAction(Qt::CopyAction);
    event.accept();
  } else {
    event.ignore();
  }
}

void TDocumentDropTarget::Drop(QDropEvent& event) {
  const album::IDragSource* source = TDragPayload::SourceOf(event.mimeData());
  if (!source) {
    event.ignore();
    return;
  }
  event.setDropAction(Qt::CopyAction);
  event.accept();
  const TMessageSinkScope sink([this](const std::string& text) { Tell(text); });
  const QPoint p = event.position().toPoint();
  try {
    FDocument.DragDrop(source, p.x(), p.y());
  } catch (const std::exception& e) {
    Tell(e.what());
  }
}

void TDocumentDropTarget::Tell(const std::string& text) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text),
                                        foundation::TMsgDlgType::mtError, QMessageBox::Ok, &FView);
}

}  // namespace sources
