// Routes from the title: the real program on the build's sample pack,
// headless and unthrottled, played by the composed key files of
// tests/routes/ (made by tools/route-compose from their NAME.route
// descriptions). Each route is checked by the scene stacks and stage ends of
// its QV_STATE_HASH log, the achievements its "acv.dat" holds and the ranking
// entry its "hiscore.dat" holds.
//
// Its deaths are counted on the replays the run saved, played back in
// process with the player watched frame by frame (each replay must give the
// live run's per-frame state hashes): a route that goes another
// way after a content change fails first on the stage and frame of its first
// unexpected death (a continued run's replay ends at the death that asked
// for the continue, so later deaths show only in the stage ends' lives).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actors/player.h"
#include "core/achievement_file.h"
#include "core/game.h"
#include "core/hiscore.h"
#include "program_fixture.h"
#include "stage/state_hash.h"
#include "stage_harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;

// An "end" line of the state log: the stage, the area the player ended on
// (after an all clear, the run's) and the lives left.
struct StageEnd {
  int32_t stage = -1, area = -1, lives = -1;
  bool operator==(const StageEnd&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StageEnd& e) {
  return out << "{stage " << e.stage << ", area " << e.area << ", lives " << e.lives << "}";
}

// The ranking entry a run records: at a game over or an all clear, with the
// last stage end's score; or at its first continue, with the score then.
struct RankingEntry {
  int32_t table = kTableNormal;
  int64_t score = -1;  // -1: the last stage end's
  int32_t area = 0;
  int32_t playerType = 0;
};

struct Route {
  const char* name;  // tests/routes/NAME.keys; its "# frames N" line is the run's length
  std::vector<std::string> stacks;    // every scene stack of the log, in order
  std::vector<StageEnd> ends;         // every "end" line
  int32_t mild;                       // the MILD field of every "end" line
  std::vector<int32_t> deaths;        // the stage of each death its replays show
  std::vector<int32_t> achievements;  // unlocked in "acv.dat", in id order
  std::vector<RankingEntry> ranking;  // the entries of "hiscore.dat", in file order
};

// The sample game: its stages are cleared by their routes' inputs
// (tests/routes/STAGE_clear.keys); Z held alone, or no key at all, loses
// every life in the first stage.
const Route kRoutes[] = {
    {"epilogue_b",
     {"7", "7 8", "2", "2 15", "2", "2", "2 15", "2", "2", "2 15", "2", "2 25", "7"},
     {{0, 1, 2}, {1, 4, 3}, {2, 13, 4}},
     0,
     {},
     {0,  1,  2,  4,  5,  6,  7,  8,  9,  11, 15, 16, 18, 21, 22, 23, 24,
      25, 26, 27, 28, 29, 30, 31, 32, 36, 37, 38, 39, 40, 42, 46, 47},
     {{kTableNormal, -1, 13, 0}}},
    {"epilogue_a",
     {"7", "7 8", "2", "2 15", "2", "2", "2 15", "2", "2", "2 15", "2", "2 25", "7"},
     {{0, 1, 2}, {1, 4, 3}, {2, 15, 4}},
     0,
     {},
     {0,  1,  2,  4,  5,  6,  7,  8,  9,  15, 16, 18, 19, 21, 22, 23, 24, 25,
      26, 27, 28, 29, 30, 31, 32, 36, 37, 38, 39, 40, 41, 42, 46, 47, 54},
     {{kTableNormal, -1, 15, 0}}},
    {"second_loop",
     {"7", "7 8",  "2", "2 15", "2",    "2", "2 15", "2",    "2", "2 15", "2",
      "2", "2 15", "2", "2",    "2 15", "2", "2",    "2 15", "2", "2 25", "7"},
     {{0, 1, 2}, {1, 4, 4}, {2, 6, 4}, {3, 8, 4}, {4, 10, 6}, {5, 14, 6}},
     0,
     {},
     {0,  1,  2,  4,  5,  6,  7,  8,  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
      26, 27, 28, 29, 30, 31, 32, 34, 36, 37, 38, 39, 40, 41, 42, 43, 46, 47, 54},
     {{kTableNormal, -1, 14, 0}}},
    {"continue_yes",
     {"7", "7 8", "2", "2 16", "2", "2 18", "7"},
     {{0, 0, 0}},
     0,
     {0, 0, 0},
     {49, 51},
     {{kTableNormal, 0, 0, 0}}},
    {"continue_no",
     {"7", "7 8", "2", "2 16", "2", "2 18", "7"},
     {{0, 0, 0}},
     0,
     {0, 0, 0},
     {49},
     {{kTableNormal, -1, 0, 0}}},
    {"pause_title", {"7", "7 8", "2", "2 14", "2", "2 14", "7"}, {}, 0, {}, {}, {}},
    {"type_b",
     {"7", "7 8", "2", "2 15", "2", "2", "2 16", "2", "2 18", "7"},
     {{0, 1, 2}, {1, 3, 0}},
     0,
     {1, 1, 1},
     {0, 5, 9, 21, 22, 28, 36, 37, 39, 45, 49},
     {{kTableNormal, -1, 3, 1}}},
    {"mild",
     {"7", "7 9", "7", "7 8", "2", "2 15", "2", "2", "2 16", "2", "2 18", "7"},
     {{0, 1, 2}, {1, 3, 0}},
     1,
     {1, 1, 1},
     {0, 5, 9, 15, 21, 22, 28, 36, 37, 39, 49},
     {{kTableMild, -1, 3, 0}}},
    {"extra_closing",
     {"7", "7 8", "2", "2 15", "2", "2", "2 15", "2", "2", "2 15", "2", "2 25", "7", "7 8", "2",
      "2 15", "2", "2 17", "7"},
     {{0, 1, 2}, {1, 4, 3}, {2, 13, 4}, {6, 18, 1}},
     0,
     {6},
     {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 15, 16, 18, 21, 22, 23, 24,
      25, 26, 27, 28, 29, 30, 31, 32, 36, 37, 38, 39, 40, 42, 46, 47, 49},
     {{kTableNormal, 35464882, 13, 0}, {kTableEx, -1, 18, 0}}},
    {"tutorial", {"7", "2", "7"}, {{255, 0, 2}}, 0, {}, {}, {}},
    {"replay_list",
     {"7", "7 8", "2", "2 16", "2", "2 18", "7", "20", "2", "2 18", "7"},
     {{0, 0, 0}, {0, 0, 0}},
     0,
     {0, 0, 0},
     {49},
     {{kTableNormal, -1, 0, 0}}},
    {"demo_cycle",
     {"7", "2", "7", "2", "7", "2", "7", "2", "7"},
     {{255, 0, 2}, {0, 0, 2}, {255, 0, 2}, {1, 3, 2}},
     0,
     {},
     {},
     {}},
};

fs::path SourceDir() {
  const char* dir = std::getenv("QV_SOURCE_DIR");
  return dir != nullptr ? fs::path(dir) : fs::current_path();
}

fs::path BinDir() { return fs::path(std::getenv("QV_BIN_DIR")); }

// The composed key file of a route and the frames noted in its head.
struct RouteKeys {
  fs::path file;
  int32_t frames = 0;                // "# frames N"
  std::vector<int32_t> stageStarts;  // "# stage at N", in order
};

RouteKeys LoadRouteKeys(const std::string& name) {
  RouteKeys keys;
  keys.file = SourceDir() / "tests" / "routes" / (name + ".keys");
  std::istringstream lines(ReadFile(keys.file));
  for (std::string line; std::getline(lines, line);) {
    int32_t n = 0;
    if (std::sscanf(line.c_str(), "# frames %d", &n) == 1) keys.frames = n;
    if (std::sscanf(line.c_str(), "# stage at %d", &n) == 1) keys.stageStarts.push_back(n);
  }
  return keys;
}

// A run directory: the program with the build's demonstrations, and the
// build's sample pack.
class RouteDir {
 public:
  RouteDir() { fs::copy_file(BinDir() / "stg0.spb", path() / "stg0.spb"); }
  fs::path path() const { return dir_.path(); }

 private:
  const e2e::ProgramDir dir_;
};

struct RouteRun {
  e2e::Result result;
  std::vector<std::string> stacks;
  std::vector<StageEnd> ends;
  std::vector<int32_t> mild;  // the MILD field of each end line
  int64_t lastScore = -1;
  std::vector<std::string> frames;  // the stage-frame lines ("FRAME HASH"), in order
};

RouteRun PlayRoute(const RouteDir& dir, const RouteKeys& keys) {
  RouteRun run;
  run.result = e2e::Run(dir.path().string(),
                        {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(keys.frames),
                         "QV_INPUT_SCRIPT=" + keys.file.string(), "QV_STATE_HASH=log.txt"});
  std::istringstream lines(ReadFile(dir.path() / "log.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("scenes", 0) == 0) run.stacks.push_back(line.size() > 7 ? line.substr(7) : "");
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
      run.frames.push_back(line);
    if (line.rfind("end ", 0) == 0) {
      std::istringstream words(line.substr(4));
      StageEnd e;
      int32_t frames = 0, secret = 0, mild = 0;
      words >> e.stage >> frames >> run.lastScore >> e.lives >> secret >> e.area >> mild;
      run.ends.push_back(e);
      run.mild.push_back(mild);
    }
  }
  return run;
}

// A death: the stage and the stage frame (its state log's count) where the
// player went down, and the program frame of the live run it stands for.
struct Death {
  int32_t stage = -1, frame = -1, programFrame = -1;
};

// The replays the run saved, in the order it saved them.
std::vector<fs::path> SavedReplays(const fs::path& dir) {
  std::vector<fs::path> saved;
  for (const fs::directory_entry& e : fs::directory_iterator(dir / "replay")) {
    if (e.path().filename().string().rfind("replay_", 0) == 0) saved.push_back(e.path());
  }
  std::sort(saved.begin(), saved.end(), [](const fs::path& a, const fs::path& b) {
    const auto ta = fs::last_write_time(a), tb = fs::last_write_time(b);
    return ta != tb ? ta < tb : a < b;
  });
  return saved;
}

// What the replays saved by the run show, each played back in process on
// the run directory: the deaths, and for each replay its stage-frame lines
// as the state log writes them.
struct Playback {
  std::vector<Death> deaths;
  std::vector<std::vector<std::string>> frames;  // one list per replay
};

Playback PlayReplays(const RouteDir& dir, const RouteKeys& keys) {
  Playback playback;
  std::vector<Death>& deaths = playback.deaths;
  int32_t stagesSeen = 0;  // over all the replays: the route's stages in order
  for (const fs::path& replay : SavedReplays(dir.path())) {
    StageRunHooks hooks;
    hooks.maxFrames = keys.frames;
    hooks.inputScript = ReplayViewerKeys(keys.frames);
    StageHarness harness(dir.path().string(), hooks);
    EXPECT_TRUE(harness.started());
    std::string reason;
    if (!harness.started() || !harness.PushReplay(replay.string(), &reason)) {
      ADD_FAILURE() << replay << " does not play: " << reason;
      return playback;
    }
    std::vector<std::string>& lines = playback.frames.emplace_back();
    int32_t lastFrame = 0;
    bool dying = false;
    harness.Run([&](const SceneActorsTest1& s) {
      if (!s.isReplay || s.isDemoMode) return;        // the title's demonstrations, after the run
      if (s.frame <= lastFrame || stagesSeen == 0) {  // a stage's frames count from 1
        ++stagesSeen;
        dying = false;
      }
      lastFrame = s.frame;
      char line[40];
      std::snprintf(line, sizeof line, "%d %016" PRIx64, s.frame,
                    StageStateHash(harness.game(), s));
      lines.push_back(line);
      const bool now = harness.game().player->IsDying();
      if (now && !dying) {
        const size_t i = static_cast<size_t>(stagesSeen - 1);
        const int32_t start = i < keys.stageStarts.size() ? keys.stageStarts[i] : -1;
        deaths.push_back({s.stageId, s.frame, start < 0 ? -1 : start + s.frame - 1});
      }
      dying = now;
    });
  }
  return playback;
}

// "" when the deaths are the expected ones; else the first unexpected death
// (or the first expected one missing), named by its frame.
std::string DeathDifference(const std::vector<Death>& got, const std::vector<int32_t>& want) {
  std::ostringstream out;
  for (size_t i = 0; i < got.size() && out.tellp() == 0; ++i) {
    if (i >= want.size() || got[i].stage != want[i]) {
      out << "first unexpected death: stage " << got[i].stage << " frame " << got[i].frame
          << " (program frame " << got[i].programFrame << "; death " << i + 1 << ", "
          << (i < want.size() ? "expected in stage " + std::to_string(want[i])
                              : "none more expected")
          << ")";
    }
  }
  if (out.tellp() == 0 && got.size() < want.size()) {
    out << "death " << got.size() + 1 << ", expected in stage " << want[got.size()]
        << ", never came";
  }
  if (out.tellp() == 0) return "";
  out << "; the replay's deaths (stage/frame):";
  for (const Death& d : got) out << " " << d.stage << "/" << d.frame;
  return out.str();
}

std::vector<int32_t> UnlockedAchievements(const fs::path& dir) {
  const std::string file = ReadFile(dir / "acv.dat");
  if (file.empty()) return {};
  const AcvContent content = DecodeAcvFile(file, 4096);
  EXPECT_EQ(content.damage, "");
  std::vector<int32_t> ids;
  const std::vector<int32_t> states = ParseAcvStates(content.content, 55);
  for (size_t id = 0; id < states.size(); ++id) {
    if (states[id] != 0) ids.push_back(static_cast<int32_t>(id));
  }
  return ids;
}

class Routes : public ::testing::TestWithParam<Route> {};

TEST_P(Routes, PlayFromTheTitleAsComposed) {
  const Route& route = GetParam();
  const RouteKeys keys = LoadRouteKeys(route.name);
  ASSERT_GT(keys.frames, 0) << keys.file << " has no \"# frames N\" line";
  const RouteDir dir;
  const RouteRun run = PlayRoute(dir, keys);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(run.result.out.find("ERROR"), std::string::npos) << run.result.out;
  EXPECT_EQ(run.result.err.find("(line "), std::string::npos) << run.result.err;

  // Read before the playback, which runs in this directory.
  const std::vector<int32_t> achievements = UnlockedAchievements(dir.path());
  const std::optional<std::array<HiscoreEntry, kHiscoreFileRecords>> records =
      ParseHiscore(ReadFile(dir.path() / "hiscore.dat"));

  const Playback playback = PlayReplays(dir, keys);
  EXPECT_EQ(DeathDifference(playback.deaths, route.deaths), "");
  // Each replay gives the live run's stage frames, in turn. Its last frame
  // is left out: a replay that ends at the player's last death ends it at
  // once, where the live run still asks for a continue.
  size_t live = 0;
  for (const std::vector<std::string>& frames : playback.frames) {
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      ASSERT_LT(live + i, run.frames.size()) << "the replay outlasts the run";
      ASSERT_EQ(frames[i], run.frames[live + i]) << "the replay parts from the run";
    }
    live += frames.size();
  }
  EXPECT_EQ(run.stacks, route.stacks);
  EXPECT_EQ(run.ends, route.ends);
  for (int32_t mild : run.mild) EXPECT_EQ(mild, route.mild);
  std::string unlocked;  // in full: gtest shortens long vectors
  for (int32_t id : achievements) unlocked += (unlocked.empty() ? "" : ", ") + std::to_string(id);
  EXPECT_EQ(achievements, route.achievements) << "unlocked: {" << unlocked << "}";

  std::vector<std::pair<size_t, HiscoreEntry>> entries;
  if (records) {
    for (size_t i = 0; i < records->size(); ++i) {
      if ((*records)[i].year != 0) entries.emplace_back(i, (*records)[i]);
    }
  }
  ASSERT_EQ(entries.size(), route.ranking.size()) << "the ranking entries recorded";
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("ranking entry " + std::to_string(i + 1));
    const RankingEntry& want = route.ranking[i];
    const auto& [record, entry] = entries[i];
    EXPECT_EQ(static_cast<int32_t>(record / 10), want.table) << "the ranking table";
    EXPECT_EQ(entry.score, want.score < 0 ? run.lastScore : want.score);
    EXPECT_EQ(entry.resultState, want.area);
    EXPECT_EQ(entry.playerType, want.playerType);
  }
}

// A route played by the keys of another: the MILD route's deaths (all three
// in stage 2) checked on a run that stands still in stage 1. The failure
// names the first death, which is not expected there, by its stage frame and
// by the program frame whose keys that frame reads.
TEST(RoutesFailure, NameTheFrameOfTheFirstUnexpectedDeath) {
  const Route* expected = nullptr;
  for (const Route& r : kRoutes)
    if (std::string(r.name) == "mild") expected = &r;
  ASSERT_NE(expected, nullptr);
  ASSERT_FALSE(expected->deaths.empty());
  ASSERT_EQ(expected->deaths[0], 1);
  const RouteKeys keys = LoadRouteKeys("continue_no");
  ASSERT_EQ(keys.stageStarts.size(), 1u);
  const RouteDir dir;
  ASSERT_EQ(PlayRoute(dir, keys).result.exitCode, 0);
  const std::vector<Death> deaths = PlayReplays(dir, keys).deaths;
  ASSERT_GE(deaths.size(), 1u);
  const Death& first = deaths[0];
  EXPECT_EQ(first.stage, 0);
  // The stage's frame F reads the keys of the program frame named: a run of
  // that many frames and one more logs F last.
  RouteKeys upToDeath = keys;
  upToDeath.frames = first.programFrame + 1;
  ASSERT_EQ(PlayRoute(dir, upToDeath).result.exitCode, 0);
  const std::string log = ReadFile(dir.path() / "log.txt");
  const size_t lastLine = log.rfind('\n', log.size() - 2);
  EXPECT_EQ(std::stoi(log.substr(lastLine + 1)), first.frame) << log.substr(lastLine + 1);
  const std::string message = DeathDifference(deaths, expected->deaths);
  EXPECT_EQ(message.rfind("first unexpected death: stage 0 frame " + std::to_string(first.frame) +
                              " (program frame " + std::to_string(first.programFrame) +
                              "; death 1, expected in stage 1)",
                          0),
            0u)
      << message;
}

void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

INSTANTIATE_TEST_SUITE_P(SamplePack, Routes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
