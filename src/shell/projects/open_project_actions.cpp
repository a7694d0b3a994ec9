/*
 * Builds the Spanish texts of the open-project window and carries out its file actions. The file
 * kind comes from TProjectFileFilter::KindOf and decides which notice applies and whether
 * restoring or repairing is possible. Restoring and repairing are passed on to the packages code,
 * while deletion goes straight to the file system and reports failure by an exception. Texts are
 * UTF-8 with the accented letters written as byte escapes.
 */
#include "shell/projects/open_project_actions.h"

#include <cmath>
#include <system_error>
#include <vector>

#include "packages/package.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "shell/projects/open_project_error.h"
#include "shell/projects/project_file_filter.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBreak = TOpenProjectActions::kLineBreak;

// Ends the sentence that each notice leaves open with "en el", so the two have to be worded
// together.
std::string SavedAsStore() {
  return std::string("momento de grabar con extensi\xC3\xB3n \"") +
         packages::TNVC::GetProjectExt() + "\"";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // A break goes in front of a line once there is text: "a" and "b" give "a", CR LF, "b". Empty
  // lines at the start therefore leave no trace.
  for (const std::string& line : lines) text += (text.empty() ? "" : kBreak) + line;
  return text;
}

}  // namespace

std::optional<std::string> TOpenProjectActions::ConversionNotice(const fs::path& file) {
  static const std::string kEditable =
      "El programa lo convertir\xC3\xA1 a un formato editable en el";
  switch (TProjectFileFilter::KindOf(file)) {
    case TProjectKind::Legacy:
      return std::string("Esta abriendo un proyecto en formato antiguo (nvc).") + kBreak +
             "El programa lo convertir\xC3\xA1 a un formato nuevo en el" + kBreak + SavedAsStore();
    case TProjectKind::Archive:
      return std::string("Est\xC3\xA1 abriendo un proyecto en formato compactado (nvb2).") +
             kBreak + kEditable + kBreak + SavedAsStore();
    case TProjectKind::Compiled:
      return std::string("Est\xC3\xA1 abriendo un proyecto en formato compactado (") +
             packages::TNVB::GetCompiledExt() + ")." + kBreak + kEditable + kBreak + SavedAsStore();
    // Neither kind gets a notice. With no default label, a compiler that warns about unhandled
    // enumerators can point out a kind added later.
    case TProjectKind::Store:
    case TProjectKind::None:
      break;
  }
  return std::nullopt;
}

std::string TOpenProjectActions::DeleteQuestion(const fs::path& file) {
  // The literal is split because a \x escape swallows every hex digit after it, and the E of
  // "Eliminar" is one. RestoreQuestion splits before "Desea" for the same reason.
  return "\xC2\xBF"
         "Eliminar el archivo?" +
         file.string() + "?";
}

std::string TOpenProjectActions::RepairQuestion(const fs::path& file) {
  return "\xC2\xBFIntentar reparar y compactar el archivo?" + file.string() + "?";
}

std::string TOpenProjectActions::RestoreQuestion() {
  return std::string("El proyecto actual no se puede abrir.") + kBreak +
         "Se ha encontrado una versi\xC3\xB3n anterior de \xC3\xA9ste en el archivo que puede "
         "recuperarse." +
         kBreak +
         "\xC2\xBF"
         "Desea volver a la versi\xC3\xB3n anterior del archivo? (Esta acci\xC3\xB3n es "
         "irreversible)";
}

std::string TOpenProjectActions::PageCaption(const std::string& applicationName) {
  return "Selecciona tu carpeta con proyectos " + applicationName;
}

std::string TOpenProjectActions::Hint(const std::string& applicationName) {
  return "Selecciona un proyecto de " + applicationName + " y pulsa \"Siguiente\" para continuar";
}

bool TOpenProjectActions::CanRestore(const fs::path& file) {
  // The kind is tested first, so HasOldData is asked of project stores alone.
  return TProjectFileFilter::KindOf(file) == TProjectKind::Store &&
         packages::TNVC::HasOldData(file);
}

// Does not repeat the CanRestore test; the caller makes it beforehand.
void TOpenProjectActions::Restore(const fs::path& file) { packages::TNVC::RestoreOldData(file); }

void TOpenProjectActions::Delete(const fs::path& file) {
  std::error_code error;
  // remove returns false without an error when the file was already gone. That raises too, just
  // without a system message after the name.
  if (!fs::remove(file, error) || error)
    throw EOpenProjectError("No se pudo eliminar el archivo " + file.string() +
                            (error ? ": " + error.message() : std::string()));
}

std::optional<TOpenProjectActions::TRepairResult> TOpenProjectActions::Repair(
    const fs::path& file, const std::function<void(int percent)>& progress) {
  // Another kind gives nullopt, which differs from a repair that ran and reports Done as false.
  if (TProjectFileFilter::KindOf(file) != TProjectKind::Store) return std::nullopt;
  std::vector<std::string> log;
  TRepairResult result;
  // The callback leaves its bool reference untouched. Percentages are rounded to the nearest
  // whole, so 49.6 is passed on as 50, and an empty progress function is skipped because calling
  // it would throw.
  result.Done = packages::TPackage::RepairStore(file, log, [&](bool&, double percent) {
    if (progress) progress(int(std::nearbyint(percent)));
  });
  // The lines are joined after the repair has filled them, whether or not it succeeded.
  result.Log = Joined(log);
  return result;
}

}  // namespace shell
