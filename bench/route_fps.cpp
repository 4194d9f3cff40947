// Frames per second of the real program playing the sample game's routes
// from the title (tests/routes/NAME.keys; by default second_loop, through
// both loops, extra_closing, through the extra stage, and tutorial, the
// title's tutorial demonstration), each run a whole process in a fresh
// directory (hard links to the program, its engine module and its pack,
// copies of its demonstrations): drawing-free headless (QV_HEADLESS=1, no
// capture), offscreen video and dummy audio drivers, unthrottled.
//
// The program is timed from outside, by what every build of it has: its
// state log (QV_STATE_HASH), here a FIFO read as it comes. The program opens
// the log as its frame loop starts and closes it as the loop ends (both
// watched with inotify), which splits a run into start-up, frame loop and
// shut-down. The log goes through a fully buffered stdio stream, which
// passes the FIFO in blocks of 4 KiB (some 190 stage-frame lines); a block
// arrives while the line that filled the buffer is written, so its arrival
// time-stamps that line's stage frame. A stage's rate is taken between its
// first and last time-stamp: up to one block at either end of the stage is
// left out, and two programs that log the same bytes are timed over the very
// same frames. Each time-stamp takes both the clock and the CPU time the
// program has used (its process CPU clock, to the nanosecond), so every rate
// is given both ways: on a busy machine the CPU time leaves out the waits
// for a processor. The report gives the share of each stage that is timed
// and the spacing of the time-stamps.
//
// For each route: every stage's frames and median rate (least and greatest
// over the rounds) and the slowest stage; the rate of the frame loop over
// the route's frames, the start-up, and the whole process. With --vs the
// program of a second bin directory plays each route in turn with the
// first, A B A B, and the ratio of each pair is reported too; the runs'
// state logs are compared, and a run that went another way is reported.
// The load average is reported before and after.
//
//   route_fps [-n ROUNDS] [--vs BASELINE_BIN_DIR] [--route NAME|FILE.keys]... [BIN_DIR]
//
// BIN_DIR defaults to the build's bin directory. Not run by CI.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/figures.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using figures::Spread;
using figures::SpreadOf;
using program_run::Clock;
using program_run::MsSince;

constexpr const char* kStateLog = "state.log";
constexpr const char* kDefaultRoutes[] = {"second_loop", "extra_closing", "tutorial"};
// A run that takes longer is ended and counted as failed.
constexpr std::chrono::minutes kRunLimit{10};

// A route's key file and the program frames its head notes ("# frames N").
struct Route {
  std::string name;
  fs::path keys;
  int32_t frames = 0;
};

std::optional<Route> LoadRoute(const std::string& arg) {
  Route route;
  if (arg.find('/') != std::string::npos || arg.ends_with(".keys")) {
    route.keys = fs::absolute(arg);
    route.name = route.keys.stem().string();
  } else {
    route.keys = fs::path(QV_SOURCE_DIR) / "tests" / "routes" / (arg + ".keys");
    route.name = arg;
  }
  std::ifstream in(route.keys);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", route.keys.c_str());
    return std::nullopt;
  }
  for (std::string line; std::getline(in, line);) {
    if (std::sscanf(line.c_str(), "# frames %d", &route.frames) == 1) break;
  }
  if (route.frames <= 0) {
    std::fprintf(stderr, "%s: no \"# frames N\" line\n", route.keys.c_str());
    return std::nullopt;
  }
  return route;
}

// A moment of a run: the time and the CPU time the program had used by
// then (negative when unknown).
struct Stamp {
  Clock::time_point at;
  double cpuS = -1.0;
};

// What the FIFO gave: for each read, when it returned and the bytes
// received by then.
struct Arrival {
  Stamp stamp;
  size_t bytes;
};

// The frames per second of `frames` between two stamps, by the clock and by
// the CPU time; 0 when not measured.
double WallFps(int32_t frames, const Stamp& from, const Stamp& to) {
  const double ms = MsSince(from.at, to.at);
  return ms > 0.0 ? frames * 1000.0 / ms : 0.0;
}
double CpuFps(int32_t frames, const Stamp& from, const Stamp& to) {
  const double s = to.cpuS - from.cpuS;
  return from.cpuS >= 0.0 && s > 0.0 ? frames / s : 0.0;
}

// One stage of a run as its state log shows it: from a frame line whose
// count does not follow the last to its "end" line (none when the run left
// the stage otherwise), with its first and last time-stamp.
struct Stage {
  int32_t id = -1;  // from the "end" line
  int32_t frames = 0;
  int32_t firstFrame = 0, lastFrame = 0;
  Stamp first, last;
  int32_t stamps = 0;

  int32_t TimedFrames() const { return stamps >= 2 ? lastFrame - firstFrame : 0; }
  double TimedShare() const { return frames > 0 ? double(TimedFrames()) / frames : 0.0; }
  double Fps() const { return WallFps(TimedFrames(), first, last); }
  double CpuFps() const { return ::CpuFps(TimedFrames(), first, last); }
};

struct Run {
  Stamp start, loopStart, loopEnd;
  double wallS = 0, cpuS = 0;  // of the whole process
  std::vector<Stage> stages;
  std::vector<int32_t> stampGaps;  // frames between successive time-stamps of a stage
  uint64_t logDigest = 0;
};

uint64_t Digest(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// Splits the log into its stages and time-stamps their frames by the
// arrivals (see the head of this file).
void ReadLog(const std::string& text, const std::vector<Arrival>& arrivals, Run& run) {
  struct Line {
    size_t start;
    int32_t stage;  // -1: not a stage-frame line
    int32_t frame;
  };
  std::vector<Line> lines;
  int32_t open = -1;
  for (size_t at = 0; at < text.size();) {
    size_t next = text.find('\n', at);
    next = next == std::string::npos ? text.size() : next + 1;
    Line line{at, -1, 0};
    if (std::isdigit(static_cast<unsigned char>(text[at]))) {
      const int32_t frame = std::atoi(text.c_str() + at);
      if (open < 0 || frame <= run.stages[open].frames) {
        run.stages.emplace_back();
        open = static_cast<int32_t>(run.stages.size()) - 1;
      }
      run.stages[open].frames = frame;
      line.stage = open;
      line.frame = frame;
    } else if (text.compare(at, 4, "end ") == 0 && open >= 0) {
      std::sscanf(text.c_str() + at, "end %d %d", &run.stages[open].id, &run.stages[open].frames);
      open = -1;
    }
    lines.push_back(line);
    at = next;
  }
  for (const Arrival& a : arrivals) {
    if (a.bytes >= text.size()) continue;
    const auto after =
        std::upper_bound(lines.begin(), lines.end(), a.bytes,
                         [](size_t bytes, const Line& l) { return bytes < l.start; });
    const Line& line = *(after - 1);
    if (line.stage < 0) continue;
    Stage& stage = run.stages[line.stage];
    if (stage.stamps == 0) {
      stage.firstFrame = line.frame;
      stage.first = a.stamp;
    } else {
      run.stampGaps.push_back(line.frame - stage.lastFrame);
    }
    stage.lastFrame = line.frame;
    stage.last = a.stamp;
    ++stage.stamps;
  }
}

// The opening and closing of the state log among the events read from `fd`.
void ReadLogEvents(int fd, const program_run::Process& process, std::optional<Stamp>& opened,
                   std::optional<Stamp>& closed) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    const Stamp now{Clock::now(), process.CpuSeconds()};
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::strcmp(event->name, kStateLog) == 0) {
        if ((event->mask & IN_OPEN) != 0 && !opened) opened = now;
        if ((event->mask & IN_CLOSE_WRITE) != 0 && !closed) closed = now;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

void PrintOutputTail(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const size_t from = lines.size() > 10 ? lines.size() - 10 : 0;
  for (size_t i = from; i < lines.size(); ++i) std::fprintf(stderr, "  | %s\n", lines[i].c_str());
}

// One run of the program of `bin` on `route`; nothing when it did not end
// well.
std::optional<Run> RunOnce(const fs::path& bin, const Route& route) {
  program_run::RunDir dir(bin, "qv-route", true);
  const fs::path fifo = dir.path() / kStateLog;
  const fs::path output = dir.path() / "output.txt";
  if (mkfifo(fifo.c_str(), 0600) != 0) {
    std::perror("mkfifo");
    std::exit(1);
  }
  // Opened before the program: its opening for writing then does not wait.
  const int log = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (log < 0 || watch < 0 ||
      inotify_add_watch(watch, dir.path().c_str(), IN_OPEN | IN_CLOSE_WRITE) < 0) {
    std::perror("state log");
    std::exit(1);
  }
  program_run::Process process(
      dir.path(),
      program_run::RunEnvironment({"QV_HEADLESS=1", "QV_MAX_FRAMES=" + std::to_string(route.frames),
                                   "QV_INPUT_SCRIPT=" + route.keys.string(),
                                   "QV_STATE_HASH=" + fifo.string()}),
      output);

  std::string text;
  std::vector<Arrival> arrivals;
  std::optional<Stamp> opened, closed;
  bool logOpen = true, running = true, late = false;
  while (logOpen || running) {
    pollfd fds[3] = {{logOpen ? log : -1, POLLIN, 0},
                     {watch, POLLIN, 0},
                     {running ? process.exitFd() : -1, POLLIN, 0}};
    poll(fds, 3, 1000);
    if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
      char buffer[65536];
      const ssize_t n = read(log, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<size_t>(n));
        arrivals.push_back({{Clock::now(), process.CpuSeconds()}, text.size()});
      } else if (n == 0) {
        logOpen = false;  // the program closed it
      }
    }
    if ((fds[1].revents & POLLIN) != 0) ReadLogEvents(watch, process, opened, closed);
    // Without an exit descriptor the run ends with its log.
    if (process.exitFd() < 0 ? !logOpen : (fds[2].revents & POLLIN) != 0) running = false;
    // A program that ended without opening its log leaves nothing to wait for.
    if (!running && !opened) logOpen = false;
    if (Clock::now() - process.start() > kRunLimit) {
      late = true;
      break;
    }
  }
  if (late) {
    close(watch);
    close(log);
    std::fprintf(stderr, "%s: still running after %lld minutes, ended\n", process.program().c_str(),
                 static_cast<long long>(kRunLimit.count()));
    return std::nullopt;
  }
  const program_run::Ended end = process.Wait();
  ReadLogEvents(watch, process, opened, closed);
  close(watch);
  close(log);
  if (!program_run::ExitedWell(end.status) || !opened || !closed) {
    std::fprintf(stderr, "%s on %s: run failed (status %d, state log %s), its output's end:\n",
                 process.program().c_str(), route.name.c_str(), end.status,
                 !opened   ? "never opened"
                 : !closed ? "not closed"
                           : "closed");
    PrintOutputTail(output);
    return std::nullopt;
  }
  Run run;
  run.start = Stamp{process.start(), 0.0};
  run.loopStart = *opened;
  run.loopEnd = *closed;
  run.wallS = MsSince(process.start(), end.at) / 1000.0;
  run.cpuS = end.cpuSeconds;
  run.logDigest = Digest(text);
  ReadLog(text, arrivals, run);
  if (run.stages.empty()) {
    std::fprintf(stderr, "%s on %s: no stage played\n", process.program().c_str(),
                 route.name.c_str());
    return std::nullopt;
  }
  return run;
}

std::string StageName(int32_t id) {
  if (id >= 0 && id <= 2) return "stage " + std::to_string(id + 1);
  if (id >= 3 && id <= 5) return "stage " + std::to_string(id - 2) + ", loop 2";
  if (id == 6) return "extra stage";
  if (id == 255) return "tutorial";
  return "stage (no end line)";
}

void PrintLoad(const char* when) {
  std::ifstream in("/proc/loadavg");
  std::string load;
  std::getline(in, load);
  std::printf("load average %s: %s (%ld processors online)\n", when, load.c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
}

template <typename F>
Spread Over(const std::vector<Run>& runs, F value) {
  std::vector<double> values;
  for (const Run& run : runs) values.push_back(value(run));
  return SpreadOf(values);
}

// A run's stage `i`; an empty one when it has fewer (a run that went
// another way, reported as such).
const Stage& StageOf(const Run& run, size_t i) {
  static const Stage none;
  return i < run.stages.size() ? run.stages[i] : none;
}

// "median (min-max)" in a column of `width`.
std::string Cell(const Spread& s, int decimals, int width) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", decimals, s.median, decimals, s.min,
                decimals, s.max);
  std::string cell = text;
  if (cell.size() < static_cast<size_t>(width)) cell.resize(static_cast<size_t>(width), ' ');
  return cell;
}

// The rows of a table: what, then one column by the clock and one by the
// CPU time.
void PrintRow(const std::string& what, const Spread& wall, const Spread& cpu, int decimals) {
  std::printf("   %-34s %s  %s\n", what.c_str(), Cell(wall, decimals, 26).c_str(),
              Cell(cpu, decimals, 0).c_str());
}

std::string StageRowName(const Stage& stage) {
  char text[96];
  std::snprintf(text, sizeof text, "%-16s %5d fr, %3.0f%%", StageName(stage.id).c_str(),
                stage.frames, 100.0 * stage.TimedShare());
  return text;
}

// The figures of one program's runs of a route.
void PrintProgram(const char* label, const fs::path& bin, const Route& route,
                  const std::vector<Run>& runs) {
  std::printf(" %s %s, %zu runs\n", label, bin.c_str(), runs.size());
  if (runs.empty()) return;
  std::printf("   %-34s %-26s  %s\n", "median (min-max)", "by the clock", "by CPU time");
  const std::vector<Stage>& stages = runs.front().stages;
  size_t slowest = 0;
  std::vector<double> medians;
  for (size_t i = 0; i < stages.size(); ++i) {
    const Spread wall = Over(runs, [i](const Run& r) { return StageOf(r, i).Fps(); });
    const Spread cpu = Over(runs, [i](const Run& r) { return StageOf(r, i).CpuFps(); });
    medians.push_back(cpu.median > 0.0 ? cpu.median : wall.median);
    if (medians[i] < medians[slowest]) slowest = i;
    PrintRow(StageRowName(stages[i]) + " timed, fps", wall, cpu, 0);
  }
  char loopName[64];
  std::snprintf(loopName, sizeof loopName, "frame loop %d frames, fps", route.frames);
  PrintRow(loopName,
           Over(runs, [&](const Run& r) { return WallFps(route.frames, r.loopStart, r.loopEnd); }),
           Over(runs, [&](const Run& r) { return CpuFps(route.frames, r.loopStart, r.loopEnd); }),
           0);
  PrintRow("start-up, ms",
           Over(runs, [](const Run& r) { return MsSince(r.start.at, r.loopStart.at); }),
           Over(runs, [](const Run& r) { return r.loopStart.cpuS * 1000.0; }), 1);
  PrintRow("whole process, s", Over(runs, [](const Run& r) { return r.wallS; }),
           Over(runs, [](const Run& r) { return r.cpuS; }), 3);
  std::printf("   slowest stage: %s, %.0f fps by CPU time\n", StageName(stages[slowest].id).c_str(),
              medians[slowest]);
}

// The pair-by-pair ratios of A's runs to B's.
void PrintRatios(const Route& route, const std::vector<Run>& a, const std::vector<Run>& b) {
  std::printf(" A/B, pair by pair (a rate above 1 or a time below 1: A is faster)\n");
  const size_t pairs = std::min(a.size(), b.size());
  auto ratio = [&](auto value) {
    std::vector<double> values;
    for (size_t i = 0; i < pairs; ++i) values.push_back(value(a[i]) / value(b[i]));
    return SpreadOf(values);
  };
  for (size_t s = 0; s < a.front().stages.size(); ++s) {
    PrintRow(StageRowName(a.front().stages[s]) + " timed, fps",
             ratio([s](const Run& r) { return StageOf(r, s).Fps(); }),
             ratio([s](const Run& r) { return StageOf(r, s).CpuFps(); }), 3);
  }
  PrintRow("frame loop, fps",
           ratio([&](const Run& r) { return WallFps(route.frames, r.loopStart, r.loopEnd); }),
           ratio([&](const Run& r) { return CpuFps(route.frames, r.loopStart, r.loopEnd); }), 3);
  PrintRow("start-up, ms", ratio([](const Run& r) { return MsSince(r.start.at, r.loopStart.at); }),
           ratio([](const Run& r) { return r.loopStart.cpuS; }), 3);
  PrintRow("whole process, s", ratio([](const Run& r) { return r.wallS; }),
           ratio([](const Run& r) { return r.cpuS; }), 3);
}

// Whether every run logged what the first did; says which did not.
bool SameLogs(const char* label, const std::vector<Run>& runs, uint64_t digest) {
  bool same = true;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].logDigest == digest) continue;
    std::printf(" !! run %zu of %s logged another play than the first run of A\n", i + 1, label);
    same = false;
  }
  return same;
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: route_fps [-n ROUNDS] [--vs BASELINE_BIN_DIR] [--route NAME|FILE.keys]... "
               "[BIN_DIR]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9;
  fs::path bin = QV_BIN_DIR;
  std::optional<fs::path> baseline;
  std::vector<std::string> routeArgs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-n" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (arg == "--vs" && i + 1 < argc) {
      baseline = argv[++i];
    } else if (arg == "--route" && i + 1 < argc) {
      routeArgs.push_back(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-') {
      bin = arg;
    } else {
      Usage();
    }
  }
  if (rounds < 1) Usage();
  if (routeArgs.empty()) routeArgs.assign(std::begin(kDefaultRoutes), std::end(kDefaultRoutes));
  std::vector<Route> routes;
  for (const std::string& arg : routeArgs) {
    std::optional<Route> route = LoadRoute(arg);
    if (!route) return 2;
    routes.push_back(*route);
  }

  PrintLoad("before");
  int failures = 0;
  for (const Route& route : routes) {
    // One run each first, not counted: page cache and the like.
    RunOnce(bin, route);
    if (baseline) RunOnce(*baseline, route);
    std::vector<Run> a, b;
    for (int round = 0; round < rounds; ++round) {
      std::optional<Run> ra = RunOnce(bin, route);
      std::optional<Run> rb = baseline ? RunOnce(*baseline, route) : std::nullopt;
      if (!ra || (baseline && !rb)) {
        ++failures;
        continue;
      }
      a.push_back(*ra);
      if (rb) b.push_back(*rb);
    }
    std::printf("\nroute %s (%d frames, %d rounds)\n", route.name.c_str(), route.frames, rounds);
    if (a.empty()) {
      std::printf(" no round ended well\n");
      continue;
    }
    const bool same = SameLogs("A", a, a.front().logDigest) &&
                      (!baseline || SameLogs("B", b, a.front().logDigest));
    PrintProgram("A", bin, route, a);
    if (baseline) {
      PrintProgram("B", *baseline, route, b);
      if (same) {
        PrintRatios(route, a, b);
      } else {
        std::printf(" no ratios: the runs went different ways\n");
      }
    }
    const Spread gaps =
        SpreadOf(std::vector<double>(a.front().stampGaps.begin(), a.front().stampGaps.end()));
    std::printf(" time-stamps every %.0f stage frames (median; %.0f to %.0f)\n", gaps.median,
                gaps.min, gaps.max);
  }
  std::printf("\n");
  PrintLoad("after");
  if (failures > 0) std::fprintf(stderr, "%d rounds failed\n", failures);
  return failures > 0 ? 1 : 0;
}
