#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "sources/loading/load_request.h"
#include "sources/loading/main_thread_gate.h"

namespace sources {

// The worker of one load: enumerates the folder (or walks the file list) at lower priority and
// hands each accepted file to ProcessFile on the main thread; each pass that found files ends
// with PassEnded, and the load with LoadEnded (also after a cancel). Destruction cancels the
// load, releases a worker waiting for the main thread and joins it.
class TLoadFolder {
 public:
  struct TCallbacks {
    std::function<void()> PassEnded;
    // 0, or 1 after a failure while scanning.
    std::function<void(int result)> LoadEnded;
  };

  TLoadFolder(TLoadRequest request, TCallbacks callbacks);
  virtual ~TLoadFolder();
  TLoadFolder(const TLoadFolder&) = delete;
  TLoadFolder& operator=(const TLoadFolder&) = delete;

  void Start();
  // Any thread: the folder scan stops before its next file.
  void Cancel() { FCancelled = true; }
  bool Cancelled() const { return FCancelled; }
  // Main thread, before destruction: no further call of this load runs.
  void Detach() { FGate.Close(); }
  const TLoadRequest& Request() const { return FRequest; }

  // Whether a file's extension (with its dot, any case) is one of the list; an empty list
  // accepts every file.
  static bool PassesExtensionTest(const std::string& fileName,
                                  const std::vector<std::string>& extensions);

 protected:
  // Main thread: one accepted file.
  virtual void ProcessFile(const std::string& file) = 0;

 private:
  void Execute();
  void RunList();
  int RunFolder();
  void Scan(const std::string& extension);
  bool Synchronize(std::function<void()> call);

  TLoadRequest FRequest;
  TCallbacks FCallbacks;
  TMainThreadGate FGate;
  std::atomic<bool> FCancelled{false};
  std::thread FThread;
};

}  // namespace sources
