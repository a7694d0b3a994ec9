#pragma once

#include <functional>
#include <memory>

#include "shell/wizard/open_project_window.h"

namespace shell {

class TFormOpenAlb;

// The open-project window as the wizard controller drives it, made the first time the
// controller reaches for it: its file frame reads the projects folder and its thumbnails, which
// the program's first window does not need.
class TOpenProjectWindowOnDemand : public IOpenProjectWindow {
 public:
  using TMakeWindow = std::function<std::unique_ptr<TFormOpenAlb>()>;

  explicit TOpenProjectWindowOnDemand(TMakeWindow makeWindow);
  ~TOpenProjectWindowOnDemand() override;
  TOpenProjectWindowOnDemand(const TOpenProjectWindowOnDemand&) = delete;
  TOpenProjectWindowOnDemand& operator=(const TOpenProjectWindowOnDemand&) = delete;

  void ShowAndRaise() override;
  void Hide() override;
  void SetEnabled(bool enabled) override;
  void SelectFile(const std::filesystem::path& file) override;
  TSelectedProject Selected() const override;

  TFormOpenAlb& Window() const;

 private:
  TMakeWindow FMakeWindow;
  mutable std::unique_ptr<TFormOpenAlb> FWindow;
};

}  // namespace shell
