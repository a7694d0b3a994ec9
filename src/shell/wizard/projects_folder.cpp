#include "shell/wizard/projects_folder.h"

#include "platform/safe_file.h"

namespace shell {
namespace fs = std::filesystem;

std::string TProjectsFolder::DesktopIni(const std::string& applicationName,
                                        const fs::path& executableDir) {
  return "[.ShellClassInfo]\r\nIconFile=" + (executableDir / "../recursos/24x24.ico").string() +
         "\r\nIconIndex=0\r\nInfoTip=Mis proyectos " + applicationName + "\r\n";
}

fs::path TProjectsFolder::Ensure(const fs::path& documentsDir, const std::string& applicationName,
                                 const fs::path& executableDir) {
  const fs::path folder = documentsDir / ("Mis proyectos " + applicationName);
  try {
    fs::create_directories(folder);
    // Every start comes here: a file that is there already costs no write and no flush.
    const fs::path ini = folder / "desktop.ini";
    if (!fs::exists(ini)) platform::SafeCreateFile(ini, DesktopIni(applicationName, executableDir));
  } catch (const std::exception&) {
    // The icon is a nicety; a folder that cannot be made shows at the first save.
  }
  return folder;
}

}  // namespace shell
