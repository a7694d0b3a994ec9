/*
 * Runs reference programs as child processes: starting one gives a pid, and waiting on that pid
 * gives its result. The thumbnail run starts its whole batch before the first wait, so the
 * children overlap.
 */
#include "bench_process.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

extern char** environ;

namespace bench {

pid_t StartProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return child;
}

bool Succeeded(pid_t child) {
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool RunProcess(const std::vector<std::string>& args) { return Succeeded(StartProcess(args)); }

bool VipsThumbnails(const std::vector<std::string>& files, size_t processes, int size,
                    const std::string& pattern) {
  std::vector<std::vector<std::string>> commands(
      processes, {"vipsthumbnail", "-s", std::to_string(size), "-o", pattern});
  // Dealt in turn: with 3 processes, files 0, 3 and 6 go to the first command.
  for (size_t i = 0; i < files.size(); ++i) commands[i % processes].push_back(files[i]);
  // Set before the spawns, because a child receives its environment when it starts.
  setenv("VIPS_CONCURRENCY", "1", 1);
  std::vector<pid_t> running;
  for (const auto& command : commands) running.push_back(StartProcess(command));
  bool ok = true;
  // Succeeded comes before && so that the remaining children are still waited for after one fails.
  for (pid_t child : running) ok = Succeeded(child) && ok;
  unsetenv("VIPS_CONCURRENCY");
  return ok;
}

}  // namespace bench
