#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "sources/loading/load_folder.h"
#include "sources/loading/load_request.h"
#include "sources/loading/viewer_list.h"

namespace sources {

class TThumbnailLoader;

// Raised for a factory without an owner family or a second factory for the same family.
class EFactoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Accepts a family's load requests and runs at most one worker at a time. A request that
// arrives while a load runs cancels it; only the latest folder request waits and is issued when
// the running load ends, and a file-list request is never kept waiting. Main thread only, but
// for the idle flag, which is guarded.
class TWinControlFactoria {
 public:
  explicit TWinControlFactoria(TThumbnailLoader* owner);
  // Cancels and joins the running load; its waiting calls never run.
  virtual ~TWinControlFactoria();
  TWinControlFactoria(const TWinControlFactoria&) = delete;
  TWinControlFactoria& operator=(const TWinControlFactoria&) = delete;

  void LoadFolder(const std::string& signature, const std::string& folder,
                  const TViewerOptions& options, bool cancelRunning,
                  const std::vector<std::string>& extensions);
  void LoadFileList(const std::string& signature, const std::vector<std::string>& files,
                    const TViewerOptions& options, bool cancelRunning,
                    const std::vector<std::string>& extensions);
  // Sets the running load's cancel flag.
  void CancelRunning();

  bool Idle() const;
  TViewerList& Viewers() { return FViewers; }
  void FreeViewers() { FViewers.clear(); }
  TThumbnailLoader* Owner() const { return FOwner; }

  TOperation Operation = TOperation::opNew;
  // The viewer list, the first index and the count of a finished pass.
  std::function<void(TViewerList& viewers, int first, int count)> OnAddedFiles;
  std::function<void()> OnLoadEnded;
  int LastPassCount() const { return FLastPassCount; }

 protected:
  // The worker for the request, not started yet.
  virtual std::unique_ptr<TLoadFolder> CreateLoader(TLoadRequest request,
                                                    TLoadFolder::TCallbacks callbacks) = 0;
  virtual void LoadEnded(int result);

 private:
  void Request(TLoadRequest request, bool isFolder, bool cancelRunning);
  void StartPending(TLoadRequest request);
  void PassEnded();
  void SetIdle(bool idle);
  void JoinEnded();

  TThumbnailLoader* FOwner;
  mutable std::mutex FIdleMutex;
  bool FIdle = true;
  std::unique_ptr<TLoadFolder> FThread;
  // The worker whose end is being reported; joined once its last call has returned.
  std::unique_ptr<TLoadFolder> FEnded;
  // A waiting folder request (empty folder: none).
  TLoadRequest FPending;
  TViewerList FViewers;
  int FLastPassCount = 0;
};

}  // namespace sources
