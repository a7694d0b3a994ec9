#include "bench_process.h"

#include <spawn.h>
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

}  // namespace bench
