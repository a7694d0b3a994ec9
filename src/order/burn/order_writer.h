#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace order {

// What the writer threads need of the user-interface thread; every call runs there.
class IOrderWriterHost {
 public:
  virtual ~IOrderWriterHost() = default;
  // A yes/no question; true for yes.
  virtual bool Confirm(const std::string& question) = 0;
  virtual void Tell(const std::string& message) = 0;
  virtual void ShowProgress(int percent, const std::string& status) = 0;
};

// The worker thread that delivers an order's files (the project file, then the customer file)
// to a disc or a removable drive. It talks to the user only through synchronised calls on the
// host, and ends with OnTerminate queued on the user-interface thread. Terminate is the
// customer's cancel: it wakes every wait at once.
//
//   writer.OnTerminate = [&] { Done(writer.Result(), writer.ResultText()); };
//   writer.Start();
class TOrderWriter {
 public:
  static constexpr const char* kCancelled = "Operación cancelada";

  TOrderWriter(IOrderWriterHost& host, std::vector<std::filesystem::path> files);
  virtual ~TOrderWriter();
  TOrderWriter(const TOrderWriter&) = delete;
  TOrderWriter& operator=(const TOrderWriter&) = delete;

  void Start();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Valid once OnTerminate has been called.
  bool Result() const { return FResult; }
  const std::string& ResultText() const { return FResultText; }
  // Shortens every wait by this factor (tests).
  void SetTimeScale(double scale) { FTimeScale = scale; }

  std::function<void()> OnTerminate;

 protected:
  virtual void Execute() = 0;

  const std::vector<std::filesystem::path>& Files() const { return FFiles; }
  int64_t TotalSize() const { return FTotal; }
  void SetResult(bool result, std::string text = {});
  // Waits ms milliseconds; false, at once, when termination is requested.
  bool Pause(int ms);
  // Waits up to seconds in steps of one second; false when termination is requested.
  bool PauseSeconds(int seconds);

  bool Confirm(const std::string& question);
  void Tell(const std::string& message);
  void Progress(int percent, const std::string& status);

  // Labels of drives the customer declined or whose medium was too small.
  std::set<std::string> FRefused;

 private:
  void Run();

  IOrderWriterHost& FHost;
  std::vector<std::filesystem::path> FFiles;
  int64_t FTotal = 0;
  double FTimeScale = 1.0;
  std::atomic<bool> FTerminated{false};
  std::mutex FWaitLock;
  std::condition_variable FWake;
  bool FResult = false;
  std::string FResultText;
  std::thread FThread;
};

// "¿Grabar pedido en unidad " + label + " ?"
std::string AskDriveQuestion(const std::string& label);
// "El pedido no cabe en " + label
std::string NoRoomMessage(const std::string& label);
// Megabytes as "#,##0.00" with the program's "," decimal separator and "." thousands.
std::string FormatMegabytes(double megabytes);
// value * 100 / total, rounded and kept within 0..100 (0 for an empty total).
int Percent(int64_t value, int64_t total);

}  // namespace order
