// Whole runs of a build's program as processes of their own, for the
// benchmarks that time the program from outside (startup_time, route_fps):
// a fresh run directory holding the program files of a bin directory, the
// environment of a run, and the started process with its end and the CPU
// time it used.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace program_run {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh directory /tmp/PREFIX-XXXXXX holding hard links to (or copies of)
// the program, its engine module and its pack from `bin`, and with
// `withDemos` copies of the demonstrations the build recorded in
// `bin`/replay/ (a run may write over its own); removed with the object.
class RunDir {
 public:
  RunDir(const fs::path& bin, const std::string& prefix, bool withDemos = false);
  ~RunDir();
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The environment of this process without any QV_ or SDL_ setting, then the
// offscreen video and dummy audio drivers, QV_UNTHROTTLED=1 and `extra`
// ("NAME=value" each).
std::vector<std::string> RunEnvironment(const std::vector<std::string>& extra);

// How a process ended: its wait status, when it was reaped and the CPU time
// (user and system) it used.
struct Ended {
  int status = 0;
  Clock::time_point at;
  double cpuSeconds = 0.0;
};

// The program `dir`/quorveltan started with the environment `env`, its
// standard output and standard error going to the file `output`. Ends this
// process with a message when it cannot be started. A process not yet
// waited for is killed (SIGKILL) and reaped by the destructor.
class Process {
 public:
  Process(const fs::path& dir, const std::vector<std::string>& env,
          const fs::path& output = "/dev/null");
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  const std::string& program() const { return program_; }
  // Just before it was started.
  Clock::time_point start() const { return start_; }
  // A descriptor that becomes readable when the process ends; -1 when the
  // system gives none.
  int exitFd() const { return exitFd_; }
  // The CPU time (user and system, all its threads) it has used so far, to
  // the nanosecond; negative when the system does not tell.
  double CpuSeconds() const;
  // Waits for its end.
  Ended Wait();

 private:
  std::string program_;
  pid_t pid_ = -1;
  int exitFd_ = -1;
  clockid_t cpuClock_{};
  bool hasCpuClock_ = false;
  Clock::time_point start_;
};

double MsSince(Clock::time_point start, Clock::time_point end);

// Whether the wait status is a normal exit with code 0.
bool ExitedWell(int status);

}  // namespace program_run
