// The replay list against the recording engine, in a directory of its own
// with a "replay" folder: which entries are listed and in what order, the row
// texts, pages of sixteen, damaged and old files as disabled rows, the
// decide and QUIT, the way in from the title, and the stage scene a decide
// starts with the replay's player type and MILD.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/player.h"
#include "actors/player_select.h"
#include "core/buttons.h"
#include "core/replay.h"
#include "core/scene_factory.h"
#include "core/sound_ids.h"
#include "core/tagged_gzip.h"
#include "game_fixture.h"
#include "screens/scene_replay_list.h"
#include "screens/scene_title.h"
#include "screens/screen_factory.h"
#include "scripted_input.h"
#include "stage_scene_fixture.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every header gets the same fixed year, month and day, so all expected rows end in the same date
// column. The area goes to resultState.
ReplayHeader Header(const char* name, int64_t score, int32_t area, int32_t type, int32_t mild) {
  ReplayHeader h;
  std::memcpy(h.name, name, std::min(std::strlen(name), sizeof h.name));
  h.score = score;
  h.resultState = area;
  h.playerType = type;
  h.mild = mild;
  h.year = 2026;
  h.month = 12;
  h.day = 15;
  return h;
}

// The content of a replay with `header` and empty stages.
std::string Content(const ReplayHeader& header) {
  Replay replay;
  for (auto& inputs : replay.stageInputs) inputs.clear();
  replay.header = header;
  return replay.Content();
}

// Wraps content in the tagged gzip container under the replay tag. value() unwraps the encode
// result.
std::string File(const std::string& content) { return EncodeTaggedGzip("S0RP", content).value(); }

// Little-endian `v` over the 4 bytes at `offset`.
std::string WithWord(std::string content, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) content[offset + i] = static_cast<char>(v >> (8 * i));
  return content;
}

// The byte offset of stage 0's byte count in the content.
constexpr size_t kFirstCount = kReplayHeaderBytes + kStageStartRecordBytes;

// Each test runs in a TempWorkDir made in SetUp, with a replay folder inside it, so relative paths
// such as replay/replay_a land there. Inputs and replayData point at the fixture's own keys and
// Replay and are restored in TearDown. The item and cursor sounds are made so their plays appear
// in the engine log.
class ReplayListTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    workDir_.emplace("replay_list");
    fs::create_directory("replay");
    savedLive_ = game().liveInput;
    savedInput_ = game().input;
    savedReplay_ = game().replayData;
    game().liveInput = &keys;
    game().input = &keys;
    game().replayData = &replay;
    game().titleSeen = true;
    // A controller is made for the scenes here and released in TearDown after every scene is
    // popped.
    game().controller = game().engineCore->GetInputManager()->CreateController(0);
    for (int32_t id : {SOUND_ITEM, SOUND_CURSOR}) {
      game().sounds[id] = game().engineCore->GetSoundManager()->CreateStaticSound(
          id == SOUND_ITEM ? "item" : "cursor", "", 0, 1, 0);
    }
    SetSceneFactory(&MakeScreen);
  }
  void TearDown() override {
    SetSceneFactory(nullptr);
    while (game().sceneList->size() > 0) game().sceneList->Pop();
    Release(game().controller);
    game().liveInput = savedLive_;
    game().input = savedInput_;
    game().replayData = savedReplay_;
    // The work directory is reset after the scenes are popped and the inputs restored, just before
    // the base fixture is torn down.
    workDir_.reset();
    GameFixture::TearDown();
  }

  static void Write(const std::string& name, const std::string& bytes) {
    // Binary mode writes the bytes unchanged, including the damaged ones.
    std::ofstream out("replay/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteReplay(const std::string& name, const ReplayHeader& header) {
    Write(name, File(Content(header)));
  }

  SceneSelectReplay& PushList() {
    auto list = std::make_shared<SceneSelectReplay>();
    game().sceneList->Push(list);
    return *list;
  }

  // One frame of the top scene as the frame loop runs it, `pushed` pushed.
  void Frame(std::set<int32_t> pushed = {}) {
    keys.push = std::move(pushed);
    // The local shared_ptr keeps the scene alive through a NextScene that replaces it.
    std::shared_ptr<Scene> top = game().sceneList->Top();
    top->Update();
    top->PostUpdate();
    top->NextScene();
    keys.Clear();
  }

  // The text of the glyphs drawn at size 1 starting at (x, y) in one run.
  std::vector<std::string> TextsAt(float x, float y) {
    std::vector<std::string> out;
    float next = -1.0f;
    for (const fake::SpriteCall& c : sprites().calls) {
      if (c.fill || c.dst.w != 6.0f || c.dst.h != 8.0f || c.dst.y != y) continue;
      const char ch = static_cast<char>(32 + c.src.x / 6 + 16 * (c.src.y / 8));
      if (c.dst.x == next) {
        out.back() += ch;
      } else if (c.dst.x == x) {
        out.emplace_back(1, ch);
      } else {
        continue;
      }
      next = c.dst.x + 6.0f;
    }
    return out;
  }

  ScriptedInput keys;
  Replay replay;

 private:
  std::optional<TempWorkDir> workDir_;
  Input* savedLive_ = nullptr;
  Input* savedInput_ = nullptr;
  Replay* savedReplay_ = nullptr;
};

// A loaded row shows name, score, area name and date. A row that failed to load shows only DAMAGED
// REPLAY, whatever its header holds.
TEST(ReplayListRows, RowTexts) {
  // Sixteen letters with no terminator; the row still shows only the first eight.
  const char noNul[16] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                          'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'};
  ReplayHeader full = Header("", 0, 0, 0, 0);
  std::memcpy(full.name, noNul, sizeof noNul);
  // The NUL after the third byte ends the name, so the Z after it is not shown.
  const char shiftJis[] = {'\x83', '\x41', 'B', '\0', 'Z', '\0'};
  struct Case {
    ReplayRow row;
    const char* text;
  };
  const Case cases[] = {
      {{true, Header("AAA", 123456, 13, 0, 0)}, "AAA            123456     ALL      26/12/15"},
      {{true, full}, "ABCDEFGH            0     STAGE1   26/12/15"},
      {{true, Header(shiftJis, 12345678901, 18, 1, 1)},
       " AB       12345678901     EX-ALL   26/12/15"},
      {{true, Header("X", 1, 19, 0, 0)}, "X                   1     ?        26/12/15"},
      {{true, Header("X", 1, -7, 0, 0)}, "X                   1     ?        26/12/15"},
      {{false, Header("AAA", 5, 1, 0, 0)}, "DAMAGED REPLAY"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplayRowText(c.row), c.text) << c.text;
}

TEST(ReplayListRows, PlayableFromTheOldestVersionOnLoadedRowsOnly) {
  struct Case {
    bool loaded;
    uint32_t version;
    bool playable;
  };
  // The oldest playable version is 1401121200. One less is refused and so is 0, while the largest
  // unsigned value is accepted, so the check is a lower bound only. A row that did not load is
  // never playable, even at kReplayVersion.
  const Case cases[] = {
      {true, kReplayVersion, true}, {true, 1401121200, true},
      {true, 1401121199, false},    {true, 0, false},
      {true, 0xFFFFFFFFu, true},    {false, kReplayVersion, false},
  };
  for (const Case& c : cases) {
    ReplayRow row{c.loaded, ReplayHeader()};
    row.header.version = c.version;
    EXPECT_EQ(ReplayRowPlayable(row), c.playable) << c.loaded << " " << c.version;
  }
}

TEST_F(ReplayListTest, ListsReplayFilesByNameAndNothingElse) {
  // Only files whose names begin with replay_ or REPLAY_ are listed. demo.dat, replay and
  // xreplay_1.dat are not listed, and neither is the directory replay_dir.dat or anything inside
  // it.
  WriteReplay("replay_20261215_120000.dat", Header("B", 2, 0, 0, 0));
  WriteReplay("REPLAY_20250101_000000.dat", Header("C", 3, 0, 0, 0));
  WriteReplay("replay_20240101_000000.dat", Header("A", 1, 0, 0, 0));
  WriteReplay("demo.dat", Header("D", 4, 0, 0, 0));
  WriteReplay("replay", Header("E", 5, 0, 0, 0));  // shorter than the prefix
  WriteReplay("xreplay_1.dat", Header("F", 6, 0, 0, 0));
  fs::create_directory("replay/replay_dir.dat");
  fs::create_directory("replay/replay_dir.dat/replay_inner.dat");
  WriteReplay("replay_dir.dat/replay_inner2.dat", Header("G", 7, 0, 0, 0));
  WriteReplay("replay_20261215_120000_2.dat", Header("H", 8, 0, 0, 0));

  // The order is by byte value, so the upper-case name sorts first, and the name ending in _2
  // comes after the name it extends.
  EXPECT_EQ(
      ListReplayFiles("replay"),
      (std::vector<std::string>{"REPLAY_20250101_000000.dat", "replay_20240101_000000.dat",
                                "replay_20261215_120000.dat", "replay_20261215_120000_2.dat"}));
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(ListReplayFiles("missing").empty());

  SceneSelectReplay& list = PushList();
  // Four rows plus a separator and QUIT make six items. Rows follow the file order, so row 0 is C
  // with score 3 and row 3 is H with score 8.
  ASSERT_EQ(list.menu->items.size(), 6u);
  EXPECT_EQ(list.menu->items[0].text, "REPLAY_20250101_000000.dat");
  EXPECT_EQ(list.rows[0].header.score, 3);
  EXPECT_EQ(list.rows[3].header.score, 8);
  EXPECT_EQ(fs::current_path().filename().string().rfind("qv_replay_list_", 0), 0u)
      << "listing never changes the current directory";
}

TEST_F(ReplayListTest, PagesOfSixteen) {
  struct Case {
    int32_t files;
    int32_t pageCount;
    size_t lastPageRows;
  };
  // A page holds sixteen rows. 17 files make two pages with one row on the last, 32 files make two
  // full pages, and no files still make one empty page.
  const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {16, 1, 16}, {17, 2, 1}, {33, 3, 1}, {32, 2, 16}};
  for (const Case& c : cases) {
    // Each case empties the folder first, so only its own files are listed.
    for (const auto& e : fs::directory_iterator("replay")) fs::remove_all(e.path());
    for (int32_t i = 0; i < c.files; ++i) {
      char name[32];
      // Zero-padded names sort in number order, so the last row's score is files - 1.
      std::snprintf(name, sizeof name, "replay_%03d.dat", static_cast<int>(i));
      WriteReplay(name, Header("P", i, 0, 0, 0));
    }
    SceneSelectReplay& list = PushList();
    EXPECT_EQ(list.pageCount, c.pageCount) << c.files;
    EXPECT_EQ(list.page, 0);
    sprites().calls.clear();
    list.Render();
    char indicator[32];
    std::snprintf(indicator, sizeof indicator, "< PAGE 1/%d >", static_cast<int>(c.pageCount));
    // The page indicator is right-aligned to end at 286. "< PAGE 1/1 >" has 12 characters, so it
    // starts at 286 - 72 = 214.
    const float x = 286.0f - 6.0f * static_cast<float>(std::strlen(indicator));
    EXPECT_EQ(TextsAt(x, 16.0f), std::vector<std::string>{indicator}) << c.files;

    // To the last page and past it, then back past the first.
    for (int32_t i = 0; i < c.pageCount + 1; ++i) Frame({kButtonRight});
    // Paging stops at the ends instead of wrapping. One press more than the page count leaves page
    // at pageCount - 1, and as many lefts bring it back to 0.
    EXPECT_EQ(list.page, c.pageCount - 1);
    EXPECT_EQ(list.rows.size(), c.lastPageRows) << c.files;
    // Each page's menu is its rows, then a disabled separator of 43 dashes, then QUIT.
    ASSERT_EQ(list.menu->items.size(), c.lastPageRows + 2);
    EXPECT_EQ(list.menu->items[c.lastPageRows].id, kReplayListSeparatorId);
    EXPECT_FALSE(list.menu->items[c.lastPageRows].enabled);
    EXPECT_EQ(list.menu->items[c.lastPageRows].text, std::string(43, '-'));
    EXPECT_EQ(list.menu->items.back().id, kReplayListQuitId);
    if (c.lastPageRows > 0) {
      EXPECT_EQ(list.rows.back().header.score, c.files - 1);
    }
    for (int32_t i = 0; i < c.pageCount + 1; ++i) Frame({kButtonLeft});
    EXPECT_EQ(list.page, 0);
    game().sceneList->Pop();
  }
}

TEST_F(ReplayListTest, PageChangeReloadsWithTheCursorOnTop) {
  // Names without an extension still match. Three rows make items 0 to 2, with the separator at 3
  // and QUIT at 4.
  for (int32_t i = 0; i < 3; ++i)
    WriteReplay("replay_" + std::to_string(i), Header("R", i, 0, 0, 0));
  SceneSelectReplay& list = PushList();
  Frame({kButtonDown});
  Frame({kButtonDown});
  EXPECT_EQ(list.menu->cursor, 2);
  engine.log.clear();
  // Left on page 0 cannot change page but reloads it anyway, which sends the cursor back to row 0
  // and plays the cursor sound once.
  Frame({kButtonLeft});
  EXPECT_EQ(list.page, 0);
  EXPECT_EQ(list.menu->cursor, 0) << "pushing left on the first page reloads it";
  EXPECT_EQ(engine.Count("se:cursor play 0 0"), 1);
  Frame({kButtonUp});
  EXPECT_EQ(list.menu->cursor, 4) << "up from the first row wraps to QUIT";
  Frame({kButtonDown});
  EXPECT_EQ(list.menu->cursor, 0);
}

TEST_F(ReplayListTest, DamagedFilesAreDisabledRowsAndCannotBeStarted) {
  // good is one valid content. Each case below breaks a file in one way: empty, cut in half,
  // header only, a flipped bit in the data or the check bytes, bad stage counts, bytes after the
  // end, an extra content byte, bytes that are not gzip, or a version older than the oldest
  // playable.
  const std::string good = Content(Header("GOOD", 77, 3, 1, 0));
  std::string flipped = File(good);
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  std::string flippedCrc = File(good);
  flippedCrc[flippedCrc.size() - 6] = static_cast<char>(flippedCrc[flippedCrc.size() - 6] ^ 1);
  ReplayHeader old = Header("OLD", 5, 0, 0, 0);
  old.version = 1401121199;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"replay_01_empty", ""},
      {"replay_02_truncated", File(good).substr(0, File(good).size() / 2)},
      {"replay_03_header_only", File(good.substr(0, kReplayHeaderBytes))},
      {"replay_04_flip_data", flipped},
      {"replay_05_flip_crc", flippedCrc},
      {"replay_06_huge_count", File(WithWord(good, kFirstCount, 0xFFFFFFF0u))},
      {"replay_07_count_past_hour", File(WithWord(good, kFirstCount, 4 * 216000 + 4))},
      {"replay_08_count_not_by_4", File(WithWord(good, kFirstCount, 3) + "abc")},
      {"replay_09_trailing", File(good) + "trailing"},
      {"replay_10_content_longer", File(good + "x")},
      {"replay_11_not_gzip", std::string(300, 'Q')},
      {"replay_12_old_version", File(Content(old))},
  };
  for (const Case& c : cases) Write(c.name, c.bytes);
  WriteReplay("replay_13_good", Header("GOOD", 77, 3, 1, 0));

  SceneSelectReplay& list = PushList();
  const size_t n = std::size(cases);
  // There are n damaged files plus the good one, in name order as the numbers in the names give.
  ASSERT_EQ(list.rows.size(), n + 1);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_FALSE(list.menu->items[i].enabled) << cases[i].name;
    EXPECT_EQ(list.menu->items[i].text, cases[i].name);
    // Only the old-version file loads. Its header is read, so loaded is true, but its version bars
    // play and its item stays disabled.
    EXPECT_EQ(list.rows[i].loaded, i == n - 1) << cases[i].name;
  }
  EXPECT_TRUE(list.menu->items[n].enabled);

  // Damaged rows read as such at half alpha; the old one shows its header.
  sprites().calls.clear();
  list.Render();
  // Rows start at x 28, y 48, nine apart. Row 0 reads as damaged, row 11, the old one, shows its
  // own header text, and row 12 is the good one.
  EXPECT_EQ(TextsAt(28.0f, 48.0f), std::vector<std::string>{"DAMAGED REPLAY"});
  EXPECT_EQ(TextsAt(28.0f, 48.0f + 11 * 9.0f)[0], ReplayRowText(list.rows[11]));
  EXPECT_EQ(TextsAt(28.0f, 48.0f + 12 * 9.0f)[0], ReplayRowText(list.rows[12]));

  // Decide on each damaged row does nothing.
  for (size_t i = 0; i < n; ++i) {
    // Decide on each disabled row neither sets a request nor deactivates the menu. Down then moves
    // on, so after n rows the cursor sits on the good row.
    Frame({kButtonDecide});
    EXPECT_EQ(list.request, SCENE_NONAME) << cases[i].name;
    EXPECT_TRUE(list.menu->active);
    Frame({kButtonDown});
  }
  // The good one is chosen (Update only: the stage scene is not made here).
  engine.log.clear();
  keys.push = {kButtonDecide};
  // Update alone records the request, the file's path under replay/ and the item sound. The
  // request is cleared afterwards so the scene is left with nothing pending.
  list.Update();
  keys.Clear();
  EXPECT_EQ(list.request, SCENE_REPLAY);
  EXPECT_EQ(list.selectedPath, "replay/replay_13_good");
  EXPECT_EQ(engine.Count("se:item play 0 0"), 1);
  list.request = SCENE_NONAME;
}

TEST_F(ReplayListTest, DecideChoosesTheNotedRowAndIgnoresOneWithAPageChange) {
  // Seventeen files make two pages, of 16 rows and 1 row.
  for (int32_t i = 0; i < 17; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "replay_%02d", static_cast<int>(i));
    WriteReplay(name, Header("R", i, 0, 0, 0));
  }
  SceneSelectReplay& list = PushList();
  // With a page change the decide is dropped, on either button.
  for (int32_t button : {kButtonRight, kButtonLeft}) {
    // Right or left together with decide changes the page and drops the decide, so there is no
    // request and the menu stays active.
    Frame({button, kButtonDecide});
    EXPECT_EQ(list.request, SCENE_NONAME);
    EXPECT_TRUE(list.menu->active);
  }
  // The row under the cursor when the frame began, though down moved it.
  list.request = SCENE_NONAME;
  // This puts the cursor on row 1. Then down and decide together choose replay_01, the row under
  // the cursor when the frame began, while the down still moves the cursor to 2.
  Frame({kButtonDown});
  keys.push = {kButtonDown, kButtonDecide};
  list.Update();
  EXPECT_EQ(list.request, SCENE_REPLAY);
  EXPECT_EQ(list.selectedPath, "replay/replay_01");
  // A decided list deactivates its menu, so the down that follows leaves the cursor at 2.
  EXPECT_FALSE(list.menu->active);
  // Nothing more while inactive.
  keys.push = {kButtonDown};
  list.Update();
  EXPECT_EQ(list.menu->cursor, 2);
  keys.Clear();
}

TEST_F(ReplayListTest, AFileDamagedAfterListingIsNotStarted) {
  WriteReplay("replay_a", Header("A", 1, 0, 0, 0));
  SceneSelectReplay& list = PushList();
  ASSERT_TRUE(list.menu->items[0].enabled);
  // The file is overwritten after the list loaded it, so the row is still enabled and Update still
  // accepts the decide.
  Write("replay_a", "gone bad");
  keys.push = {kButtonDecide};
  list.Update();
  keys.Clear();
  ASSERT_EQ(list.request, SCENE_REPLAY);
  // NextScene fails to load the replay. The list stays on top with its request cleared and its
  // menu active, and its page is read again with the row now disabled.
  list.NextScene();
  ASSERT_EQ(game().sceneList->Top().get(), &list);
  EXPECT_EQ(list.request, SCENE_NONAME);
  EXPECT_TRUE(list.menu->active);
  EXPECT_FALSE(list.menu->items[0].enabled) << "the page is read again";
}

TEST_F(ReplayListTest, TitleOpensTheListAndQuitReturnsToANewTitle) {
  WriteReplay("replay_a", Header("A", 1, 0, 0, 0));
  game().sceneList->Push(std::make_shared<SceneTitle>());
  std::weak_ptr<Scene> title = game().sceneList->Top();
  game().sceneList->Top()->request = SCENE_SELECTREPLAY;
  game().sceneList->Top()->NextScene();
  ASSERT_EQ(game().sceneList->size(), 1u);
  ASSERT_EQ(game().sceneList->Top()->scene, SCENE_SELECTREPLAY);
  EXPECT_TRUE(title.expired()) << "the list replaces the title";
  // Opening the list logs a repeat setting of 20 2, and leaving it logs repeat 0 0.
  EXPECT_EQ(engine.Entries("repeat"), std::vector<std::string>{"repeat 20 2"});

  std::weak_ptr<Scene> list = game().sceneList->Top();
  // With one row, up from row 0 wraps to QUIT, the last item, and decide there returns to the
  // title with the cursor sound.
  Frame({kButtonUp});
  engine.log.clear();
  Frame({kButtonDecide});
  EXPECT_EQ(engine.Count("se:cursor play 0 0"), 1);
  ASSERT_EQ(game().sceneList->size(), 1u);
  EXPECT_EQ(game().sceneList->Top()->scene, SCENE_TITLE);
  EXPECT_TRUE(list.expired());
  EXPECT_EQ(engine.Entries("repeat"), std::vector<std::string>{"repeat 0 0"});
}

// The stage scene a decide starts is read through StageSceneTest's Top, so these cases use that
// fixture instead of the list fixture.
class ReplayListStarts : public StageSceneTest {};

TEST_F(ReplayListStarts, DecideStartsTheReplayWithItsPlayerAndMild) {
  struct Case {
    int32_t type;
    int32_t mild;  // the replay's
    int32_t area;
    int32_t ownMild;  // the settings' before
    int32_t stage;
    int32_t playedMild;
  };
  // Areas 17 and 18 (EX and EX-ALL) start stage 6 with MILD 0, whatever the replay recorded. Other
  // areas start stage 0 with the replay's own MILD, and 7 passes through as it is.
  const Case cases[] = {
      {0, 0, 5, 1, 0, 0},  {1, 1, 13, 0, 0, 1}, {1, 1, 17, 0, 6, 0},
      {0, 1, 18, 1, 6, 0}, {0, 0, 17, 1, 6, 0}, {1, 7, 2, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // The case's index, taken from its address in the array, makes each header's score unique as
    // 100 + step.
    const int step = static_cast<int>(&c - cases);
    while (!game().sceneList->empty()) game().sceneList->Pop();
    const std::string file = File(Content(Header("RUN", 100 + step, c.area, c.type, c.mild)));
    // The same path is rewritten in each case, so the list must read the new file every time.
    std::ofstream("replay/replay_run", std::ios::binary) << file;
    game().settings.mild = c.ownMild;
    game().savedMild = -1;
    game().stageMisses[2] = 4;
    game().stageBombed[1] = true;
    game().stageAttacked[0] = true;
    // The other player type is selected first, so the player checked below must come from the
    // replay.
    SelectPlayer(game(), 1 - c.type);

    auto list = std::make_shared<SceneSelectReplay>();
    game().sceneList->Push(list);
    std::weak_ptr<Scene> watch = list;
    list->request = SCENE_REPLAY;
    list->selectedPath = "replay/replay_run";
    // After list.reset the scene list is the only owner, so the weak pointer can see the scene
    // destroyed. lock keeps it alive for the length of its own NextScene.
    list.reset();
    watch.lock()->NextScene();
    EXPECT_TRUE(watch.expired()) << step;
    ASSERT_EQ(game().sceneList->size(), 1u) << step;
    const SceneActorsTest1* stage = Top();
    ASSERT_NE(stage, nullptr) << step;
    EXPECT_EQ(stage->stageId, c.stage) << step;
    EXPECT_TRUE(stage->isReplay) << step;
    EXPECT_FALSE(stage->isDemoMode) << step;
    EXPECT_EQ(stage->replayFileName, "replay/replay_run") << step;
    EXPECT_EQ(game().replayData->header.score, 100 + step) << step;
    EXPECT_EQ(game().settings.mild, c.playedMild) << step;
    // savedMild receives the settings' MILD from before in every case, even when the played MILD
    // equals it.
    EXPECT_EQ(game().savedMild, c.ownMild) << step;
    if (c.type == 0) {
      EXPECT_NE(dynamic_cast<PlayerOA*>(game().player.get()), nullptr) << step;
    } else {
      EXPECT_NE(dynamic_cast<PlayerOB*>(game().player.get()), nullptr) << step;
    }
    // The per-stage counters set above are reset for a replay run too.
    EXPECT_EQ(game().stageMisses[2], 0) << step;
    EXPECT_FALSE(game().stageBombed[1]) << step;
    EXPECT_FALSE(game().stageAttacked[0]) << step;
  }
}

}  // namespace
