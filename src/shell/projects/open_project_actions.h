#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace shell {

// What the open-project window says and does with the selected file, without the window:
// the conversion notices, the questions, deleting, restoring the previous save and repairing.
class TOpenProjectActions {
 public:
  static constexpr const char* kSelectFirst =
      "Debe seleccionar alg\xC3\xBAn fichero antes de continuar";
  static constexpr const char* kFileMissing = "No se puede encontrar el fichero ";
  static constexpr const char* kRestored = "Archivo recuperado al estado anterior.";
  static constexpr const char* kRepairNotStarted =
      "No se pudo iniciar la reparaci\xC3\xB3n. Compruebe si el archivo es de solo lectura.";
  static constexpr const char* kRepairFailed = "Error al reparar el archivo :";
  static constexpr const char* kProgressTitle = "Procesando archivo...";
  static constexpr const char* kLineBreak = "\r\n";

  // The notice shown before a package that opening converts is opened; none for a store.
  static std::optional<std::string> ConversionNotice(const std::filesystem::path& file);
  static std::string DeleteQuestion(const std::filesystem::path& file);
  static std::string RepairQuestion(const std::filesystem::path& file);
  static std::string RestoreQuestion();
  static std::string PageCaption(const std::string& applicationName);
  static std::string Hint(const std::string& applicationName);

  // Whether a store that failed to open has a previous save to go back to.
  static bool CanRestore(const std::filesystem::path& file);
  static void Restore(const std::filesystem::path& file);
  // Deletes the file; raises EOpenProjectError when it stays.
  static void Delete(const std::filesystem::path& file);

  struct TRepairResult {
    bool Done = false;
    std::string Log;  // the repair's lines, CR LF between them
  };
  // Repairs a project store in place; progress gets whole percentages. Other kinds are left as
  // they are (Done false, empty log) and nothing is asked of them.
  static std::optional<TRepairResult> Repair(const std::filesystem::path& file,
                                             const std::function<void(int percent)>& progress);
};

}  // namespace shell
