#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <memory>

#include "engine/document/control_window.h"
#include "engine/document/dtp_document.h"
#include "platform/bitmap32.h"

class QLabel;
class QMimeData;
class QScrollBar;

namespace engine {

class TQtRulerWidget;

// The window of a document control: forwards mouse, keys, size and scroll bars to the model,
// shows what it paints, its cursors, hints, edit popup and rulers, and starts the drag-and-drop
// of a selection dragged out of it. Without a popup of the document a context menu request goes
// on to the parent. The document is not owned and must outlive the widget.
class TQtDocumentView : public QAbstractScrollArea, public IControlWindow {
  Q_OBJECT

 public:
  // The type of the dragged selection's data: a "Selection" text.
  static constexpr const char* kSelectionMimeType = "application/x-photobook-selection";

  explicit TQtDocumentView(TdtpDocument& document, QWidget* parent = nullptr);
  ~TQtDocumentView() override;

  TdtpDocument& Document() const { return FDocument; }
  // What a drag-out of the selection carries: its "Selection" text under kSelectionMimeType.
  std::unique_ptr<QMimeData> SelectionMimeData() const;
  // A top and a left ruler with their corner in the margins of the view.
  void SetRulersVisible(bool visible);

  // IControlWindow.
  void Invalidate() override;
  void InvalidateRect(const platform::TRect& rect) override;
  void ScrollContents(int dx, int dy) override;
  void ScrollBarsChanged() override;
  void BorderStyleChanged() override;
  void SetScreenCursor(int16_t cursor) override;
  void TakeFocus() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void ReportSize();
  void LayoutRulers();
  void ApplyBar(QScrollBar& bar, const TScrollBarState& state, Qt::Orientation orientation);
  void ShowHint();
  void StartDragOut();

  TdtpDocument& FDocument;
  platform::TBitmap32 FView;
  platform::TBitmap32 FFrame;
  bool FContentDirty = true;
  bool FPainting = false;
  bool FPaintMissed = false;
  bool FSyncingBars = false;
  bool FDragOutPending = false;
  std::unique_ptr<TRsRuler> FRulerTop;
  std::unique_ptr<TRsRuler> FRulerLeft;
  std::unique_ptr<TRsRulerCorner> FRulerCorner;
  QPointer<TQtRulerWidget> FRulerTopWidget;
  QPointer<TQtRulerWidget> FRulerLeftWidget;
  QPointer<TQtRulerWidget> FRulerCornerWidget;
  QPointer<QLabel> FHint;
};

}  // namespace engine
