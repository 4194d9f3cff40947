// The achievement list against the recording engine: the cursor's wrap round
// the short last row, leaving on cancel (not with decide in the same frame),
// the key repeat it sets and takes back, the grid's cells and icons, the
// detail lines that keep locked achievements hidden, the points total, the
// icon atlas rectangles, and the title's request that opens the list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/achievement.h"
#include "core/buttons.h"
#include "core/input.h"
#include "core/scene_factory.h"
#include "core/sound_ids.h"
#include "game_fixture.h"
#include "screens/achievement_icon.h"
#include "screens/scene_achievement_list.h"
#include "screens/scene_title.h"

namespace {

// The log entry that each played cursor sound leaves with the recording engine; several tests
// count it to tell how many cursor moves or leaves happened in one frame.
constexpr const char* kCursorSound = "se:cursor play 0 0";

class AchievementList : public GameFixture {
 protected:
  void SetUp() override {
    // Slots 3, 4 and 5 are the fonts that Texts reads (3 single-byte, 4 and 5 two-byte) and slot
    // 10 is the icon atlas that the icon tests match by texture.
    GameFixture::SetUp();
    game().controller = game().engineCore->GetInputManager()->CreateController(0);
    input = std::make_unique<Input>(game().controller);
    game().input = input.get();
    game().achievements = std::make_shared<Achievement>();
    game().sounds[SOUND_CURSOR] =
        game().engineCore->GetSoundManager()->CreateStaticSound("cursor", "", 0, 1, 0);
    for (int32_t slot : {3, 4, 5, 10}) {
      game().textures[slot] = fake::NewTexture(&engine, "slot" + std::to_string(slot));
    }
    // Cleared so that the controller, sound and textures made here leave no entries for the tests
    // to count.
    engine.log.clear();
  }
  void TearDown() override {
    // The game's pointer is cleared before the Input it points to is destroyed, so nothing is left
    // pointing at a freed object between tests.
    game().input = nullptr;
    input.reset();
    Release(game().controller);
    // Resets the factory that the last test installs, so later tests do not build lists from it.
    SetSceneFactory(nullptr);
    GameFixture::TearDown();
  }

  SceneAcv& PushList() {
    // The scene list holds the shared pointer, which keeps the returned reference valid until the
    // list pops it.
    auto list = std::make_shared<SceneAcv>();
    game().sceneList->Push(list);
    return *list;
  }

  // One frame of the list with `pushed` buttons.
  void Step(SceneAcv& list, std::set<int32_t> pushed) {
    engine.pushed = std::move(pushed);
    // Update reads the buttons and PostUpdate follows it, as in one frame of the engine; the
    // cancel test sees the counter reach 1 after a single Step.
    list.Update();
    list.PostUpdate();
  }

  // The list drawn alone at counter `frame`.
  std::vector<fake::SpriteCall> Draw(SceneAcv& list, int32_t frame) {
    list.frame = frame;
    sprites().calls.clear();
    list.Render();
    return sprites().calls;
  }

  // The runs of text in `calls`: consecutive glyphs that continue one
  // another on a line read as one string; two-byte glyphs read as '*'.
  std::vector<std::string> Texts(const std::vector<fake::SpriteCall>& calls) {
    std::vector<std::string> texts;
    float nextX = 0.0f, lineY = 0.0f;
    for (const fake::SpriteCall& c : calls) {
      // Single-byte glyphs are decoded from their source cell as 32 + row * 16 + column, with
      // cells 6 wide and 8 high; for example src (6, 16) gives 32 + 32 + 1 = 65, 'A'. Other
      // textures except the two-byte fonts, and fills, are skipped.
      const bool single = c.texture == game().textures[3];
      if (c.fill ||
          (!single && c.texture != game().textures[4] && c.texture != game().textures[5])) {
        continue;
      }
      const char ch = single ? static_cast<char>(32 + (c.src.y / 8.0f) * 16 + c.src.x / 6.0f) : '*';
      // A new run starts when a glyph leaves the line or does not begin where the last one ended,
      // so words split by a gap read as separate strings.
      if (texts.empty() || c.dst.y != lineY || c.dst.x != nextX) texts.emplace_back();
      texts.back() += ch;
      lineY = c.dst.y;
      nextX = c.dst.x + c.dst.w;
    }
    return texts;
  }

  AchievementEntry& Entry(int32_t id) {
    return game().achievements->entries[static_cast<size_t>(id)];
  }

  std::unique_ptr<Input> input;
};

TEST_F(AchievementList, CursorWrapsRoundTheShortLastRow) {
  struct Case {
    int32_t row, column;
    std::set<int32_t> pushed;
    int32_t rowAfter, columnAfter;
  };
  // 55 cells in rows of ten leave row 5 with columns 0 to 4, so moves onto that row from columns 5
  // to 9 skip past it to row 0 or row 4.
  const Case cases[] = {
      {4, 7, {kButtonDown}, 0, 7},  // row 5 has no column 7
      {4, 3, {kButtonDown}, 5, 3},
      {5, 3, {kButtonDown}, 0, 3},
      {5, 2, {kButtonUp}, 4, 2},
      {0, 7, {kButtonUp}, 4, 7},
      {0, 3, {kButtonUp}, 5, 3},
      {0, 4, {kButtonUp}, 5, 4},
      {0, 5, {kButtonUp}, 4, 5},
      {5, 0, {kButtonLeft}, 5, 4},
      {5, 4, {kButtonRight}, 5, 0},
      {4, 4, {kButtonRight}, 4, 5},
      {2, 0, {kButtonLeft}, 2, 9},
      {2, 9, {kButtonRight}, 2, 0},
      {3, 5, {kButtonLeft}, 3, 4},
      // One direction a frame: up, then down, then left, then right.
      {2, 2, {kButtonUp, kButtonDown, kButtonLeft, kButtonRight}, 1, 2},
      {2, 2, {kButtonDown, kButtonLeft}, 3, 2},
      {2, 2, {kButtonLeft, kButtonRight}, 2, 1},
  };
  // The lists are not popped between cases; each case works only on the list it has just pushed.
  for (const Case& c : cases) {
    SceneAcv& list = PushList();
    list.row = c.row;
    list.column = c.column;
    engine.log.clear();
    Step(list, c.pushed);
    EXPECT_EQ(list.row, c.rowAfter) << c.row << "," << c.column;
    EXPECT_EQ(list.column, c.columnAfter) << c.row << "," << c.column;
    // Each case moves once, so exactly one cursor sound is expected, and no move may set a
    // request.
    EXPECT_EQ(engine.Count(kCursorSound), 1) << c.row << "," << c.column;
    EXPECT_EQ(list.request, SCENE_NONAME);
  }
}

TEST_F(AchievementList, CancelLeavesUnlessDecideIsPushedWithIt) {
  struct Case {
    std::set<int32_t> pushed;
    Scenes request;
    int32_t sounds;
  };
  // Cancel plays the cursor sound too: with Right it gives two sounds, one for the move and one
  // for leaving. Decide in the same frame cancels the leave and plays nothing.
  const Case cases[] = {
      {{kButtonCancel}, SCENE_TITLE, 1},
      {{kButtonCancel, kButtonDecide}, SCENE_NONAME, 0},
      {{kButtonDecide}, SCENE_NONAME, 0},
      {{}, SCENE_NONAME, 0},
      {{kButtonCancel, kButtonRight}, SCENE_TITLE, 2},  // the cursor still moves in that frame
  };
  for (const Case& c : cases) {
    SceneAcv& list = PushList();
    engine.log.clear();
    Step(list, c.pushed);
    EXPECT_EQ(list.request, c.request) << c.pushed.size();
    EXPECT_EQ(engine.Count(kCursorSound), c.sounds) << c.pushed.size();
    EXPECT_EQ(list.frame, 1);
  }
}

TEST_F(AchievementList, KeyRepeatLastsWhileTheListIsOpenAndCancelUncoversTheTitle) {
  auto title = std::make_shared<SceneTitle>();
  game().sceneList->Push(title);
  engine.log.clear();
  game().sceneList->Push(std::make_shared<SceneAcv>());
  std::weak_ptr<Scene> list = game().sceneList->Top();
  // Pushing the list over the title records one key repeat setting; leaving records the reset to 0
  // 0, and only SCENE_TITLE makes NextScene pop the list.
  EXPECT_EQ(engine.Entries("repeat"), (std::vector<std::string>{"repeat 20 4"}));

  list.lock()->request = SCENE_RANKING;
  list.lock()->NextScene();
  EXPECT_EQ(game().sceneList->Top(), list.lock()) << "only the title's request leaves";

  list.lock()->request = SCENE_TITLE;
  list.lock()->NextScene();
  EXPECT_TRUE(list.expired());
  EXPECT_EQ(game().sceneList->Top(), title);
  EXPECT_EQ(engine.Entries("repeat"), (std::vector<std::string>{"repeat 20 4", "repeat 0 0"}));
}

TEST_F(AchievementList, DrawsEveryCellWithItsIconAndHighlightsTheCursor) {
  Entry(0).state = 1;
  Entry(13).state = 2;
  Entry(54).state = 1;
  SceneAcv& list = PushList();
  list.row = 1;
  // Achievement ids run row by row, ten to a row: row 1, column 3 is 1 * 10 + 3 = 13.
  list.column = 3;  // achievement 13
  const int32_t frame = 3;
  const std::vector<fake::SpriteCall> calls = Draw(list, frame);

  std::vector<fake::SpriteCall> cells, icons;
  for (const fake::SpriteCall& c : calls) {
    // Cells are picked out as the fills 22 wide; the first call is the 320 wide backdrop behind
    // them at priority 16.
    if (c.fill && c.dst.w == 22.0f) cells.push_back(c);
    if (c.texture == game().textures[10]) icons.push_back(c);
  }
  ASSERT_EQ(cells.size(), 55u);
  ASSERT_EQ(icons.size(), 55u);
  ASSERT_TRUE(calls[0].fill);
  EXPECT_EQ(calls[0].dst.w, 320.0f);
  EXPECT_FLOAT_EQ(calls[0].color.a, 0.85f);
  EXPECT_EQ(calls[0].priority, 16);

  struct Case {
    int32_t id;
    float x, y;
    float srcX, srcY;
  };
  // Cells lie on a 26-pixel grid from (33, 36): id 13 is at 33 + 3 * 26 = 111 and 36 + 26 = 62,
  // and id 54 (row 5, column 4) at 137 and 166. The icon sits one pixel inside its cell.
  const Case cases[] = {
      {0, 33, 36, 1, 87},    {1, 59, 36, 1, 65},   {13, 111, 62, 67, 109},
      {45, 163, 140, 1, 65}, {50, 33, 166, 1, 65}, {54, 137, 166, 89, 197},
  };
  // The cursor cell's red pulses with the frame counter; the cursor icon's green steps with it
  // every two frames, and at frame 3 m is 1 - 0.2 * 1 = 0.8.
  const float v = 0.7f + 0.3f * std::sin(static_cast<float>(frame));
  const float m = 1.0f - 0.2f * static_cast<float>((frame / 2) % 2);
  for (const Case& c : cases) {
    const fake::SpriteCall& cell = cells[static_cast<size_t>(c.id)];
    const fake::SpriteCall& icon = icons[static_cast<size_t>(c.id)];
    const bool cursor = c.id == 13;
    EXPECT_EQ(cell.dst.x, c.x) << c.id;
    EXPECT_EQ(cell.dst.y, c.y) << c.id;
    EXPECT_EQ(cell.dst.h, 22.0f) << c.id;
    EXPECT_EQ(cell.priority, 20) << c.id;
    EXPECT_FLOAT_EQ(cell.color.r, cursor ? v : 0.3f) << c.id;
    EXPECT_EQ(cell.color.a, 1.0f) << c.id;
    EXPECT_EQ(icon.dst.x, c.x + 1.0f) << c.id;
    EXPECT_EQ(icon.dst.y, c.y + 1.0f) << c.id;
    EXPECT_EQ(icon.dst.w, 20.0f) << c.id;
    EXPECT_EQ(icon.src.x, c.srcX) << c.id;
    EXPECT_EQ(icon.src.y, c.srcY) << c.id;
    EXPECT_EQ(icon.src.w, 20.0f) << c.id;
    EXPECT_FLOAT_EQ(icon.color.g, cursor ? m : 0.8f) << c.id;
    EXPECT_EQ(icon.priority, 20) << c.id;
    EXPECT_EQ(icon.blend, Selene::AB_BLEND) << c.id;
  }
}

TEST_F(AchievementList, DetailLinesHideLockedAchievements) {
  struct Case {
    const char* what;
    int32_t state;
    int32_t clear3State;  // achievement 2
    std::vector<std::string> detail;
  };
  // Achievement 17 is at row 1, column 7. While it is locked its description is a run of two-byte
  // glyphs; its title is shown only once achievement 2 is unlocked.
  const Case cases[] = {
      {"unlocked", 1, 0, {"BIG SHOT", "SHOOT TEN", "  7 PT"}},
      {"locked", 0, 0, {"LOCKED", "****", "--- PT"}},
      {"locked after achievement 2", 0, 1, {"BIG SHOT", "****", "--- PT"}},
  };
  for (const Case& c : cases) {
    for (AchievementEntry& e : game().achievements->entries) e.state = 0;
    Entry(2).state = c.clear3State;
    Entry(17).state = c.state;
    Entry(17).title = "BIG SHOT";
    Entry(17).description = "SHOOT TEN";
    Entry(17).points = 7;
    SceneAcv& list = PushList();
    list.row = 1;
    list.column = 7;
    const std::vector<std::string> texts = Texts(Draw(list, 0));
    // Five runs: the heading, the three detail lines and the points total.
    ASSERT_EQ(texts.size(), 5u) << c.what;
    EXPECT_EQ(texts[0], "ACHIEVEMENT.") << c.what;
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end() - 1), c.detail) << c.what;
  }
}

TEST_F(AchievementList, TotalCountsThePointsOfUnlockedAchievements) {
  struct Case {
    const char* what;
    bool all;                                         // every entry unlocked, points as built
    std::vector<std::pair<int32_t, int32_t>> states;  // id, state
    const char* total;
  };
  // With only entries 3 and 9 unlocked the total is 70 + 6 = 76; entry 20's 50 points stay out
  // because its state is 0. States 2 and -1 count like 1.
  const Case cases[] = {
      {"none", false, {}, "  0 PT (  0%)"},
      {"all", true, {}, "150 PT (100%)"},
      {"two", false, {{3, 1}, {9, 2}}, " 76 PT ( 50%)"},
      {"a negative state counts", false, {{3, 1}, {9, -1}}, " 76 PT ( 50%)"},
  };
  for (const Case& c : cases) {
    game().achievements = std::make_shared<Achievement>();
    if (c.all) {
      for (AchievementEntry& e : game().achievements->entries) e.state = 1;
    } else {
      Entry(3).points = 70;
      Entry(9).points = 6;
      Entry(20).points = 50;  // stays locked: not counted
      for (const auto& [id, state] : c.states) Entry(id).state = state;
    }
    SceneAcv& list = PushList();
    const std::vector<std::string> texts = Texts(Draw(list, 0));
    ASSERT_FALSE(texts.empty()) << c.what;
    EXPECT_EQ(texts.back(), c.total) << c.what;
  }
}

TEST_F(AchievementList, IconsComeFromTheAtlasByState) {
  Entry(0).state = 1;
  Entry(37).state = 1;
  Entry(5).state = -1;
  struct Case {
    int32_t id;
    bool withTable;
    float srcX, srcY;
  };
  // Ids 55 and -1, a state of -1 and a missing table all give the same rectangle as a locked
  // entry; only states read as unlocked move to another atlas cell.
  const Case cases[] = {
      {0, true, 1, 87},  {37, true, 155, 153}, {36, true, 1, 65}, {5, true, 1, 65},
      {55, true, 1, 65}, {-1, true, 1, 65},    {0, false, 1, 65},
  };
  for (const Case& c : cases) {
    // The table is held here and put back after the draw, so the case without one does not lose it
    // for later cases.
    std::shared_ptr<Achievement> table = game().achievements;
    if (!c.withTable) game().achievements.reset();
    sprites().calls.clear();
    const Selene::ColorF color{0.5f, 0.6f, 0.7f, 0.25f};
    DrawAchievementIcon(c.id, 12.0f, 34.0f, color);
    game().achievements = table;
    ASSERT_EQ(sprites().calls.size(), 1u) << c.id;
    const fake::SpriteCall& icon = sprites().calls[0];
    EXPECT_EQ(icon.texture, game().textures[10]) << c.id;
    EXPECT_EQ(icon.src.x, c.srcX) << c.id;
    EXPECT_EQ(icon.src.y, c.srcY) << c.id;
    EXPECT_EQ(icon.src.w, 20.0f) << c.id;
    EXPECT_EQ(icon.src.h, 20.0f) << c.id;
    EXPECT_EQ(icon.dst.x, 12.0f) << c.id;
    EXPECT_EQ(icon.dst.y, 34.0f) << c.id;
    EXPECT_EQ(icon.dst.w, 20.0f) << c.id;
    EXPECT_EQ(icon.dst.h, 20.0f) << c.id;
    EXPECT_EQ(icon.priority, 20) << c.id;
    EXPECT_EQ(icon.blend, Selene::AB_BLEND) << c.id;
    EXPECT_EQ(icon.color.b, 0.7f) << c.id;
    EXPECT_EQ(icon.color.a, 0.25f) << c.id;
  }
}

TEST_F(AchievementList, TheTitlesRequestPushesTheListOverTheSettledTitle) {
  SetSceneFactory([](Scenes id) -> std::shared_ptr<Scene> {
    return id == SCENE_ACV ? std::make_shared<SceneAcv>() : nullptr;
  });
  game().titleSeen = true;
  auto title = std::make_shared<SceneTitle>();
  game().sceneList->Push(title);
  // With the title already seen, the request is taken from counter 150: NextScene clears it, moves
  // the title's counter to 205 and pushes the list from the factory above it.
  title->frame = 150;
  title->request = SCENE_ACV;
  title->NextScene();
  EXPECT_EQ(title->request, SCENE_NONAME);
  EXPECT_EQ(title->frame, 205);
  ASSERT_EQ(game().sceneList->size(), 2u);
  EXPECT_NE(dynamic_cast<SceneAcv*>(game().sceneList->Top().get()), nullptr);
}

}  // namespace
