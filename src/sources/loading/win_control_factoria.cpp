/*
 * Keeps one family's loads in single file: a request made while idle starts a worker at once, and
 * one made while busy can only wait as a folder request or cancel the running load. The worker
 * reports back through two callbacks, one for a finished pass and one for the end of the load, and
 * the latter also starts the waiting folder. The idle flag decides which way a request goes, so it
 * changes together with the worker pointers.
 */
#include "sources/loading/win_control_factoria.h"

#include <algorithm>

namespace sources {

namespace {

// The families that have a factory: one each.
std::vector<const TThumbnailLoader*>& Registry() {
  static std::vector<const TThumbnailLoader*> registry;
  return registry;
}

}  // namespace

TWinControlFactoria::TWinControlFactoria(TThumbnailLoader* owner) : FOwner(owner) {
  if (owner == nullptr)
    throw EFactoryError("Error a TWinControlFactoria.create:\"Owner no pot ser nil\"");
  auto& registry = Registry();
  if (std::find(registry.begin(), registry.end(), owner) != registry.end())
    throw EFactoryError(
        "Error a TWinControlFactoria.create: \"L\xC2\xB4owner passat ja t\xC3\xA9 associada una "
        "instancia de la classe TWinControlFactoria l\xC2\xB4has d\xC2\xB4"
        "alliberar abans de crear una de nova\"");
  // Registered only after both checks, so a constructor that throws leaves no entry behind; the
  // destructor takes the entry out and frees the family for another factory.
  registry.push_back(owner);
}

TWinControlFactoria::~TWinControlFactoria() {
  // Either worker may wait for the main thread, even inside the call that frees the factory.
  for (TLoadFolder* worker : {FThread.get(), FEnded.get()})
    if (worker != nullptr) worker->Detach();
  FThread.reset();
  FEnded.reset();
  auto& registry = Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), FOwner), registry.end());
}

bool TWinControlFactoria::Idle() const {
  std::lock_guard lock(FIdleMutex);
  return FIdle;
}

void TWinControlFactoria::SetIdle(bool idle) {
  std::lock_guard lock(FIdleMutex);
  FIdle = idle;
}

void TWinControlFactoria::LoadFolder(const std::string& signature, const std::string& folder,
                                     const TViewerOptions& options, bool cancelRunning,
                                     const std::vector<std::string>& extensions) {
  Request({folder, {}, extensions, signature, options}, true, cancelRunning);
}

void TWinControlFactoria::LoadFileList(const std::string& signature,
                                       const std::vector<std::string>& files,
                                       const TViewerOptions& options, bool cancelRunning,
                                       const std::vector<std::string>& extensions) {
  Request({"", files, extensions, signature, options}, false, cancelRunning);
}

void TWinControlFactoria::Request(TLoadRequest request, bool isFolder, bool cancelRunning) {
  // A file list also drops a waiting folder request.
  FPending = isFolder ? request : TLoadRequest{};
  if (Idle()) {
    FPending = {};
    StartPending(std::move(request));
    return;
  }
  if (cancelRunning) CancelRunning();
}

void TWinControlFactoria::StartPending(TLoadRequest request) {
  // Busy is set before anything else, so a request made from here on waits instead of starting a
  // second worker.
  SetIdle(false);
  if (Operation == TOperation::opNew) FreeViewers();
  TLoadFolder::TCallbacks callbacks;
  callbacks.PassEnded = [this] { PassEnded(); };
  callbacks.LoadEnded = [this](int result) { LoadEnded(result); };
  try {
    FThread = CreateLoader(std::move(request), std::move(callbacks));
  } catch (...) {
    // Without a worker no end would ever be reported, so the flag has to be put back here or later
    // requests would wait for good.
    SetIdle(true);
    throw;
  }
  // Started only once FThread holds the worker, because LoadEnded moves it out of there.
  FThread->Start();
}

void TWinControlFactoria::CancelRunning() {
  if (FThread) FThread->Cancel();
}

void TWinControlFactoria::JoinEnded() { FEnded.reset(); }

void TWinControlFactoria::LoadEnded(int) {
  // Runs inside the worker's last call: it is joined later, once that call has returned.
  JoinEnded();
  // The ending worker is parked before the waiting request starts, since StartPending assigns
  // FThread and would otherwise destroy the worker inside its own call.
  FEnded = std::move(FThread);
  SetIdle(true);
  if (!FPending.Folder.empty()) {
    TLoadRequest pending = std::move(FPending);
    FPending = {};
    // The flag is idle again, so this starts directly and there is nothing to cancel.
    LoadFolder(pending.Signature, pending.Folder, pending.Options, false, pending.Extensions);
  }
  if (OnLoadEnded) OnLoadEnded();
}

void TWinControlFactoria::PassEnded() {
  // The pass is reported as the whole list: with 12 viewers kept and 8 added, the handler gets
  // first 0 and count 20.
  FLastPassCount = static_cast<int>(FViewers.size());
  if (OnAddedFiles) OnAddedFiles(FViewers, 0, FLastPassCount);
}

}  // namespace sources
