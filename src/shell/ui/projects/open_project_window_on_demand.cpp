/*
 * Passes the wizard's calls to a real window that Window() makes at first need and keeps.
 */
#include "shell/ui/projects/open_project_window_on_demand.h"

#include "shell/ui/projects/form_open_alb.h"

namespace shell {

TOpenProjectWindowOnDemand::TOpenProjectWindowOnDemand(TMakeWindow makeWindow)
    : FMakeWindow(std::move(makeWindow)) {}

// Defined here because unique_ptr needs the complete TFormOpenAlb to delete it.
TOpenProjectWindowOnDemand::~TOpenProjectWindowOnDemand() = default;

TFormOpenAlb& TOpenProjectWindowOnDemand::Window() const {
  if (FWindow) return *FWindow;
  FWindow = FMakeWindow();
  // Looks up this object's OnChoice at the time of the choice, so a handler set after the window
  // was made still works.
  FWindow->OnChoice = [this](int code) { return OnChoice(code); };
  return *FWindow;
}

void TOpenProjectWindowOnDemand::ShowAndRaise() { Window().ShowAndRaise(); }

// A window not made yet is hidden already.
void TOpenProjectWindowOnDemand::Hide() {
  if (FWindow) FWindow->Hide();
}

void TOpenProjectWindowOnDemand::SetEnabled(bool enabled) { Window().SetEnabled(enabled); }

void TOpenProjectWindowOnDemand::SelectFile(const std::filesystem::path& file) {
  Window().SelectFile(file);
}

TSelectedProject TOpenProjectWindowOnDemand::Selected() const { return Window().Selected(); }

}  // namespace shell
