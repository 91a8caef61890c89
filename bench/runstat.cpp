// runstat: runs a command and reports what it cost, for bench/run.
//
//   runstat OUT COMMAND [ARGS...]
//
// Appends one line "WALL_US CPU_US MAXRSS_KB EXIT" to the file OUT: the wall
// time from fork to the end of the wait, the user plus system time and the
// peak resident memory of the command together with every descendant it
// waited for (what wait4 reports), and its exit code (128 + signal when it
// was killed). runstat's own exit code is the command's, so that a failed
// run is not taken for a measurement.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

long long Microseconds(const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: runstat OUT COMMAND [ARGS...]\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("runstat: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror("runstat: exec");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("runstat: wait");
      return 2;
    }
  }
  auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* out = std::fopen(argv[1], "a");
  if (out == nullptr) {
    std::perror("runstat: cannot open the report file");
    return 2;
  }
  std::fprintf(out, "%lld %lld %ld %d\n", static_cast<long long>(wall.count()),
               Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime), usage.ru_maxrss, code);
  std::fclose(out);
  return code;
}
