#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace editor {

class IDocumentHost;
class ISaveAlert;

// The editor window as its model drives it; the Qt main window in the program.
class IEditorWindowView {
 public:
  virtual ~IEditorWindowView() = default;
  virtual void SetWindowEnabled(bool enabled) = 0;
  virtual bool WindowEnabled() const = 0;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  // " " + project name, then the product text.
  virtual void SetTitle(const std::string& name, const std::string& productText) = 0;
  virtual void SetSaveButtonVisible(bool visible) = 0;
  virtual void SetPageNavigationVisible(bool visible) = 0;
  // The preview and the page commands of a book (an album whose first page is a cover).
  virtual void SetBookCommandsVisible(bool visible) = 0;
  // Whether the preview button shows (a book) and the preview it runs.
  virtual bool PreviewAvailable() const = 0;
  virtual void ShowPreview() = 0;
  // The page editing area.
  virtual IDocumentHost& DocumentHost() = 0;
  // The skinned save dialog "Guardar proyecto" in folder with the default name and the filter
  // of the extension; nothing when cancelled.
  virtual std::optional<std::filesystem::path> ChooseSaveFile(const std::filesystem::path& folder,
                                                              const std::string& defaultName,
                                                              const std::string& extension) = 0;
  virtual void ProcessMessages() = 0;

  // --- what the save reminder reads ---
  // A long operation runs (the hourglass cursor).
  virtual bool Busy() const = 0;
  // "Mostrar recordatorio de grabación del proyecto" is checked.
  virtual bool ReminderChecked() const = 0;
  virtual bool ApplicationActive() const = 0;
  virtual ISaveAlert& SaveAlert() = 0;
};

}  // namespace editor
