/*
 * Launches the benchmarked program as a whole process in a throwaway directory and times it.
 * RunDir builds that directory under /tmp with links to the needed files and removes it on
 * destruction. RunEnvironment turns the parent's environment into the child's. Process spawns the
 * program there with that environment, stamping the start just before the spawn. Wait then reaps
 * it, recording the end time and CPU use.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace program_run {

namespace {

// Linked into every run directory; Process runs the first one.
constexpr const char* kFiles[] = {"quorveltan", "Selene.so", "stg0.spb"};
constexpr const char* kDemos[] = {"demo0.dat", "demo.dat", "demo2.dat"};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

RunDir::RunDir(const fs::path& bin, const std::string& prefix, bool withDemos) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so pattern then holds the created path.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  path_ = pattern;
  for (const char* file : kFiles) {
    std::error_code ec;
    fs::create_hard_link(bin / file, path_ / file, ec);
    // A hard link fails across filesystems; the copy without an error code throws if it fails too.
    if (ec) fs::copy_file(bin / file, path_ / file);
  }
  if (!withDemos) return;
  fs::create_directory(path_ / "replay");
  for (const char* demo : kDemos) {
    const fs::path from = bin / "replay" / demo;
    if (fs::exists(from)) fs::copy_file(from, path_ / "replay" / demo);
  }
}

RunDir::~RunDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::vector<std::string> RunEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // Drops inherited QV_ and SDL_ settings so only those set here and in extra reach the child.
    if (std::strncmp(*e, "QV_", 3) != 0 && std::strncmp(*e, "SDL_", 4) != 0) env.push_back(*e);
  }
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("QV_UNTHROTTLED=1");
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

Process::Process(const fs::path& dir, const std::vector<std::string>& env, const fs::path& output)
    : program_((dir / "quorveltan").string()) {
  std::vector<std::string> envStrings = env;
  std::vector<char*> envp;
  // envp points into envStrings, which must outlive the posix_spawn call below.
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  char* argv[] = {program_.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Stdout is opened first, then stderr duplicated onto it, so both streams land in one file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  start_ = Clock::now();
  const int spawned = posix_spawn(&pid_, program_.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", program_.c_str(), std::strerror(spawned));
    std::exit(1);
  }
  // Readable once the child exits; stays -1 if pidfd_open fails, and callers must check.
  exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  hasCpuClock_ = clock_getcpuclockid(pid_, &cpuClock_) == 0;
}

Process::~Process() {
  if (pid_ > 0) {
    // Only a child that Wait never reaped is killed, since Wait sets pid_ to -1.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (exitFd_ >= 0) close(exitFd_);
}

double Process::CpuSeconds() const {
  timespec t{};
  if (!hasCpuClock_ || clock_gettime(cpuClock_, &t) != 0) return -1.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Ended Process::Wait() {
  Ended ended;
  rusage usage{};
  // The rusage from wait4 gives the child's user plus system CPU time.
  wait4(pid_, &ended.status, 0, &usage);
  ended.at = Clock::now();
  ended.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  pid_ = -1;
  return ended;
}

double MsSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

bool ExitedWell(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace program_run
