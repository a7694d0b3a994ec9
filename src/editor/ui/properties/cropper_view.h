#pragma once

#include <QWidget>
#include <array>

#include "editor/retouch/cropper.h"

namespace editor {

// The crop rectangle's controls on its parent: the body showing the marching border over the
// picture and the eight red handles ("Handle0" .. "Handle7"). They follow the model, and give it
// their mouse in their own pixels. The model must outlive the view.
class TCropperView {
 public:
  TCropperView(TCropper& model, QWidget& parent);
  ~TCropperView();
  TCropperView(const TCropperView&) = delete;
  TCropperView& operator=(const TCropperView&) = delete;

 private:
  void Follow();

  TCropper& FModel;
  QWidget* FBody;
  std::array<QWidget*, TCropper::kHandleCount> FHandles{};
};

}  // namespace editor
