// Start-up time of the real program, each run a whole process in a fresh
// directory (hard links to the program, its engine module and its pack):
// the median time from its start to the end of its first frame and to its
// exit, on the GL path (offscreen driver, frame 1 drawn and captured) and
// headless with no capture. The first frame ends when the state log is
// closed: the frame loop closes it as it returns, here after one frame
// (QV_MAX_FRAMES=1), so the closing is watched with inotify. With --vs the
// program of a second directory runs in turn with the first, A B A B, and
// the ratio of each pair is reported too, so that a comparison holds on a
// busy machine.
//
//   startup_time [-n RUNS] [--vs BASELINE_BIN_DIR] [BIN_DIR]
//
// BIN_DIR defaults to the build's bin directory. Not run by CI.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/figures.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using program_run::Clock;
using program_run::MsSince;

constexpr const char* kStateLog = "state.log";

enum class Mode { kGl, kHeadless };

struct Times {
  double firstFrameMs;
  double exitMs;
};

// The settings of a run in `mode` in `dir`, besides those of every run.
std::vector<std::string> RunSettings(Mode mode, const fs::path& dir) {
  std::vector<std::string> env{"QV_MAX_FRAMES=1", "QV_STATE_HASH=" + (dir / kStateLog).string()};
  if (mode == Mode::kGl) {
    env.push_back("QV_CAPTURE_DIR=" + (dir / "cap").string());
    env.push_back("QV_CAPTURE_FRAMES=1");
  } else {
    env.push_back("QV_HEADLESS=1");
  }
  return env;
}

// Whether the events read from `fd` include the closing of the state log.
bool StateLogClosed(int fd) {
  alignas(inotify_event) char buffer[4096];
  bool closed = false;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return closed;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::strcmp(event->name, kStateLog) == 0) closed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// One run of the program of `bin`, its times in `times`; false when it did
// not end well.
bool RunOnce(const fs::path& bin, Mode mode, Times& times) {
  program_run::RunDir dir(bin, "qv-startup");
  fs::create_directory(dir.path() / "cap");
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, dir.path().c_str(), IN_CLOSE_WRITE) < 0) {
    std::perror("inotify");
    std::exit(1);
  }
  program_run::Process process(dir.path(),
                               program_run::RunEnvironment(RunSettings(mode, dir.path())));
  const int exited = process.exitFd();

  std::optional<Clock::time_point> firstFrame;
  while (!firstFrame) {
    pollfd fds[2] = {{watch, POLLIN, 0}, {exited, POLLIN, 0}};
    if (poll(fds, exited >= 0 ? 2 : 1, 60000) <= 0) break;
    if ((fds[0].revents & POLLIN) != 0 && StateLogClosed(watch)) firstFrame = Clock::now();
    if ((fds[1].revents & POLLIN) != 0) {
      if (!firstFrame && StateLogClosed(watch)) firstFrame = Clock::now();
      break;
    }
  }
  const program_run::Ended end = process.Wait();
  close(watch);
  if (!firstFrame || !program_run::ExitedWell(end.status)) {
    std::fprintf(stderr, "%s: run failed (status %d, state log %s)\n", process.program().c_str(),
                 end.status, firstFrame ? "closed" : "not closed");
    return false;
  }
  if (mode == Mode::kGl && !fs::exists(dir.path() / "cap" / "frame-000001.png")) {
    std::fprintf(stderr, "%s: frame 1 was not captured\n", process.program().c_str());
    return false;
  }
  times = Times{MsSince(process.start(), *firstFrame), MsSince(process.start(), end.at)};
  return true;
}

struct Series {
  std::vector<double> firstFrame, exit;
  void Add(const Times& t) {
    firstFrame.push_back(t.firstFrameMs);
    exit.push_back(t.exitMs);
  }
};

void PrintRow(const char* what, const std::vector<double>& values, const char* unit) {
  if (values.empty()) return;
  const figures::Spread s = figures::SpreadOf(values);
  std::printf("  %-22s median %8.3f %s  (min %.3f, max %.3f, %zu runs)\n", what, s.median, unit,
              s.min, s.max, s.count);
}

[[noreturn]] void Usage() {
  std::fprintf(stderr, "usage: startup_time [-n RUNS] [--vs BASELINE_BIN_DIR] [BIN_DIR]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15;
  fs::path bin = QV_BIN_DIR;
  std::optional<fs::path> baseline;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-n" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (arg == "--vs" && i + 1 < argc) {
      baseline = argv[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      bin = arg;
    } else {
      Usage();
    }
  }
  if (runs < 1) Usage();

  int failures = 0;
  for (const Mode mode : {Mode::kGl, Mode::kHeadless}) {
    // One run each first, not counted: page cache and the like.
    Times ta{}, tb{};
    RunOnce(bin, mode, ta);
    if (baseline) RunOnce(*baseline, mode, tb);
    Series a, b, ratio;
    for (int run = 0; run < runs; ++run) {
      if (!RunOnce(bin, mode, ta) || (baseline && !RunOnce(*baseline, mode, tb))) {
        ++failures;
        continue;
      }
      a.Add(ta);
      if (!baseline) continue;
      b.Add(tb);
      ratio.Add(Times{ta.firstFrameMs / tb.firstFrameMs, ta.exitMs / tb.exitMs});
    }
    std::printf("%s\n", mode == Mode::kGl ? "GL path, frame 1 captured" : "headless, no capture");
    std::printf(" %s\n", bin.c_str());
    PrintRow("to first frame", a.firstFrame, "ms");
    PrintRow("to exit", a.exit, "ms");
    if (baseline) {
      std::printf(" baseline %s\n", baseline->c_str());
      PrintRow("to first frame", b.firstFrame, "ms");
      PrintRow("to exit", b.exit, "ms");
      std::printf(" ratio, pair by pair\n");
      PrintRow("to first frame", ratio.firstFrame, "");
      PrintRow("to exit", ratio.exit, "");
    }
  }
  if (failures > 0) std::fprintf(stderr, "%d runs failed\n", failures);
  return failures > 0 ? 1 : 0;
}
