#pragma once

#include <memory>

#include "sources/drag/drag_button.h"
#include "sources/ui/drag_start_widget.h"

namespace sources {

// A toolbox button without caption (the image box or a text kind) that drags a new shape onto
// the page; parented into the panel it is given, at the button's size.
class TDragButtonView : public TDragStartWidget {
  Q_OBJECT

 public:
  TDragButtonView(QWidget* panel, std::unique_ptr<TDragButton> model);

  const TDragButton& Model() const { return *FModel; }

 protected:
  TDragStart& Drag() override { return FModel->Drag(); }
  void StartDrag() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<TDragButton> FModel;
};

}  // namespace sources
