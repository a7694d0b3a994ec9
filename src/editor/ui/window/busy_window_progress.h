#pragma once

#include "editor/facade/progress_view.h"

class QWidget;

namespace editor {

// A progress whose window, while it shows, keeps the user out of the window the work runs for:
// the pending messages it lets run would otherwise start other commands in the middle of it.
class TBusyWindowProgress : public IProgressView {
 public:
  // The window is the top-level one of the widget at the time the progress shows.
  TBusyWindowProgress(IProgressView& progress, QWidget& widget)
      : FProgress(progress), FWidget(widget) {}

  void SetTitle(const std::string& text) override { FProgress.SetTitle(text); }
  void SetMin(int64_t value) override { FProgress.SetMin(value); }
  void SetMax(int64_t value) override { FProgress.SetMax(value); }
  void SetPosition(int64_t value) override { FProgress.SetPosition(value); }
  bool Visible() const override { return FProgress.Visible(); }
  void Show() override;
  void Refresh() override { FProgress.Refresh(); }
  void Hide() override;
  void ProcessMessages() override { FProgress.ProcessMessages(); }

 private:
  IProgressView& FProgress;
  QWidget& FWidget;
  // The window this progress disabled, which it gives back when it hides.
  QWidget* FDisabled = nullptr;
};

}  // namespace editor
