#pragma once

#include <QObject>

class QWidget;
class QDropEvent;

namespace album {
class TDocument;
}

namespace sources {

// Takes the program's own drags over the widget that shows an album document and hands them to
// the document: it answers whether a drag may drop at a point and runs the drop. Drags from
// other programs are refused. A failed drop and the import errors of a drop are shown in a
// message box over the widget.
class TDocumentDropTarget : public QObject {
  Q_OBJECT

 public:
  TDocumentDropTarget(QWidget& view, album::TDocument& document);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Enter(QDropEvent& event);
  void DragOver(QDropEvent& event);
  void Drop(QDropEvent& event);
  void Tell(const std::string& text);

  QWidget& FView;
  album::TDocument& FDocument;
};

}  // namespace sources
