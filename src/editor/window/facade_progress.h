#pragma once

#include "editor/facade/progress_view.h"

namespace editor {

class ApplicationFacade;

// The facade's progress window as it is at each call: a panel made before the program gives
// the facade its window still reaches that window.
class TFacadeProgress : public IProgressView {
 public:
  explicit TFacadeProgress(const ApplicationFacade& facade) : FFacade(facade) {}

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
  const ApplicationFacade& FFacade;
};

}  // namespace editor
