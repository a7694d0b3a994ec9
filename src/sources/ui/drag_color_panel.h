#pragma once

#include "sources/drag/drag_color.h"
#include "sources/ui/drag_start_widget.h"

namespace sources {

// The colour swatch's panel: shows the swatch and drags it onto a page's background.
class TDragColorPanel : public TDragStartWidget {
  Q_OBJECT

 public:
  // The owner is also the parent.
  explicit TDragColorPanel(QWidget* owner);

  TDragColor& Model() { return FModel; }
  void SetColor(platform::TColor color);
  void SetBitmap(const platform::TBitmap32& bitmap);

 protected:
  TDragStart& Drag() override { return FModel.Drag(); }
  void StartDrag() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TDragColor FModel;
};

}  // namespace sources
