/*
 * Runs one load on its own thread and passes each step that touches the owner to the main thread.
 * Execute picks the list or the folder, both hand files to ProcessFile through Synchronize, and
 * LoadEnded is the last call. Synchronize blocks the worker until the call has run, so files are
 * handled one at a time and a false return means that the gate is closed or the call failed.
 */
#include "sources/loading/load_folder.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

#include "engine/raster/raster_registry.h"
#include "sources/thumbs/caption_text.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

// Below the user interface's threads.
constexpr int kLowerPriority = 5;

// On Linux a thread id given to PRIO_PROCESS changes that thread alone, not the whole process.
void LowerThisThreadsPriority() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kLowerPriority);
}

}  // namespace

TLoadFolder::TLoadFolder(TLoadRequest request, TCallbacks callbacks)
    : FRequest(std::move(request)), FCallbacks(std::move(callbacks)) {}

TLoadFolder::~TLoadFolder() {
  Cancel();
  // The gate closes before the join: a worker waiting for the main thread, which is blocked here,
  // would otherwise never end.
  FGate.Close();
  if (FThread.joinable()) FThread.join();
}

void TLoadFolder::Start() {
  FThread = std::thread([this] { Execute(); });
}

bool TLoadFolder::PassesExtensionTest(const std::string& fileName,
                                      const std::vector<std::string>& extensions) {
  if (extensions.empty()) return true;
  // Both sides are put in upper case, so ".jpg" in the list accepts "A.JPG".
  const std::string extension = UpperAscii(engine::RasterFileExtension(fileName));
  for (const std::string& wanted : extensions)
    if (UpperAscii(wanted) == extension) return true;
  return false;
}

bool TLoadFolder::Synchronize(std::function<void()> call) {
  try {
    return FGate.Run(std::move(call));
  } catch (...) {
    return false;  // a dispatcher that cannot run calls ends the load
  }
}

void TLoadFolder::Execute() {
  LowerThisThreadsPriority();
  int result = 0;
  if (FRequest.Folder.empty())
    RunList();
  else
    result = RunFolder();
  Synchronize([this, result] {
    if (FCallbacks.LoadEnded) FCallbacks.LoadEnded(result);
  });
}

// A list is short and chosen by the user: it runs to its end even after a cancel.
void TLoadFolder::RunList() {
  for (const std::string& file : FRequest.Files)
    if (!Synchronize([this, &file] { ProcessFile(file); })) return;
  if (!FCancelled && !FRequest.Files.empty() && FCallbacks.PassEnded)
    Synchronize(FCallbacks.PassEnded);
}

int TLoadFolder::RunFolder() {
  try {
    if (FRequest.Extensions.empty()) {
      Scan("");
      return 0;
    }
    // The last extension is scanned first: {".jpg", ".png"} brings the .png files before the .jpg
    // files.
    for (auto it = FRequest.Extensions.rbegin(); it != FRequest.Extensions.rend() && !FCancelled;
         ++it)
      Scan(*it);
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

// One pass over the folder for one extension ("" for every file).
void TLoadFolder::Scan(const std::string& extension) {
  int counted = 0;
  const std::vector<std::string> wanted =
      extension.empty() ? std::vector<std::string>{} : std::vector<std::string>{extension};
  for (const fs::directory_entry& entry : fs::directory_iterator(FRequest.Folder)) {
    if (FCancelled) break;
    std::error_code error;
    // Empty files are skipped. A failing file_size returns the largest value rather than 0, so
    // error is tested after it.
    if (!entry.is_regular_file(error) || entry.file_size(error) == 0 || error) continue;
    const std::string file = entry.path().string();
    if (!PassesExtensionTest(file, wanted)) continue;
    // Capturing the local by reference works because Synchronize does not return while the call
    // may still use it.
    if (!Synchronize([this, &file] { ProcessFile(file); })) return;
    ++counted;
  }
  if (!FCancelled && counted > 0 && FCallbacks.PassEnded) Synchronize(FCallbacks.PassEnded);
}

}  // namespace sources
