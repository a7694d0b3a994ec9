#pragma once

#include <cstdint>

#include "editor/facade/progress_view.h"

namespace foundation {
class TFRMProgressBarHE;
}

namespace editor {

// The facade's progress on the program's progress window. Counts beyond the bar's range are
// scaled down together, so that the bar still shows the share done.
class TQtProgressView : public IProgressView {
 public:
  // On the program's progress window, made when the progress is first shown or asked about.
  TQtProgressView() = default;
  explicit TQtProgressView(foundation::TFRMProgressBarHE& window);

  void SetTitle(const std::string& text) override;
  void SetMin(int64_t value) override;
  void SetMax(int64_t value) override;
  void SetPosition(int64_t value) override;
  bool Visible() const override;
  void Show() override;
  void Refresh() override;
  void Hide() override;
  void ProcessMessages() override;

 private:
  int Scaled(int64_t value) const;
  foundation::TFRMProgressBarHE& Window() const;

  mutable foundation::TFRMProgressBarHE* FWindow = nullptr;
  int64_t FDivisor = 1;
};

}  // namespace editor
