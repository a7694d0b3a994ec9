#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/first_window_exit.h"
#include "ratio.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

extern char** environ;

// Start-up to the first window: the program, launched on the sample installation as the install
// rules lay it out, until its first window is exposed on an X server of its own, against a bare
// Qt Widgets window (bare_window/) launched the same way. Both end at that moment
// (--exit-at-first-window). The counter "libraries" is the number of shared objects each has
// loaded by then, as the dynamic loader reports them (LD_DEBUG=files); "cpu_ms" the processor
// time a start takes, which a busy machine stretches less than the wall time.

namespace {

namespace fs = std::filesystem;

constexpr auto kTimeout = std::chrono::seconds(60);

// The sample installation with the program and its web module in bin/, a home of its own and
// an X server of 1024 x 768.
struct TStartUp {
  testsupport::TempDir folder;
  testsupport::XvfbServer server{1024, 768};
  fs::path program = folder / "bin" / "photobook";
  std::vector<std::string> environment;

  TStartUp() {
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    fs::copy_file(PB_PHOTOBOOK_EXECUTABLE, program);
    fs::copy_file(PB_WEB_MODULE, bin / fs::path(PB_WEB_MODULE).filename());
    const fs::path resources = PB_RESOURCES_DIR;
    for (const char* name : {"connect.cfg", "secrets.cfg"})
      fs::copy_file(resources / name, bin / name);
    fs::copy(resources / "XMLSOAP", bin / "XMLSOAP", fs::copy_options::recursive);
    fs::copy(resources / "recursos", folder / "recursos", fs::copy_options::recursive);
    const fs::path home = folder / "home";
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    environment = {"DISPLAY=" + server.Display(),
                   "QT_QPA_PLATFORM=xcb",
                   "HOME=" + home.string(),
                   "XDG_CONFIG_HOME=" + (home / "config").string(),
                   "XDG_CACHE_HOME=" + (home / "cache").string(),
                   "XDG_DATA_HOME=" + (home / "data").string(),
                   "XDG_RUNTIME_DIR=" + (home / "runtime").string()};
    for (const char* name : {"PATH", "LANG", "LC_ALL"})
      if (const char* value = getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
};

TStartUp& StartUp() {
  static TStartUp startUp;
  return startUp;
}

// Runs the executable until it ends, its output to the file; raises when it fails or hangs.
// Returns the processor time it took, in milliseconds.
double Run(const fs::path& executable, const std::vector<std::string>& extraEnvironment,
           const fs::path& output = "/dev/null") {
  std::vector<std::string> environment = StartUp().environment;
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = executable.string();
  std::string argument = platform::TFirstWindowExit::kArgument;
  char* argv[] = {path.data(), argument.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + path);
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      throw std::runtime_error(path + " showed no window");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(path + " failed at start-up");
  const auto milliseconds = [](const timeval& time) {
    return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
  };
  return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// The shared objects the executable has loaded by its first window.
int LoadedLibraries(const fs::path& executable) {
  const fs::path report = StartUp().folder / "loader.txt";
  Run(executable, {"LD_DEBUG=files"}, report);
  std::ifstream lines(report);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.find("generating link map") != std::string::npos) ++count;
  return count;
}

void ToFirstWindow(benchmark::State& state, const fs::path& executable) {
  try {
    state.counters["libraries"] = LoadedLibraries(executable);
    double cpu = 0;
    for (auto _ : state) cpu += Run(executable, {});
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

void BM_ProgramToFirstWindow(benchmark::State& state) { ToFirstWindow(state, StartUp().program); }
BENCHMARK(BM_ProgramToFirstWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWindowToFirstWindow(benchmark::State& state) {
  ToFirstWindow(state, PB_BARE_WINDOW_EXECUTABLE);
}
BENCHMARK(BM_BareWindowToFirstWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

PB_RATIO(startup_vs_bare_window, "BM_ProgramToFirstWindow/real_time",
         "BM_BareWindowToFirstWindow/real_time", 2.5);
