// The score ranking against the recording engine: the row texts (names with
// two-byte bytes, long names, dates, areas, placeholders), the tabs with and
// without the extra game, what each tab draws, and the way in from the title
// and back out to a new title.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/scene_factory.h"
#include "core/sound_ids.h"
#include "game_fixture.h"
#include "screens/scene_ranking.h"
#include "screens/scene_title.h"
#include "screens/screen_factory.h"
#include "scripted_input.h"

namespace {

// Builds an entry with the area stored as resultState. The name is copied without its terminator
// and cut at the size of the name field.
HiscoreEntry Entry(int64_t score, const char* name, int32_t year, int32_t month, int32_t day,
                   int32_t area, int32_t type = 0) {
  HiscoreEntry e;
  e.score = score;
  std::memcpy(e.name, name, std::min(std::strlen(name), sizeof e.name));
  e.year = year;
  e.month = month;
  e.day = day;
  e.resultState = area;
  e.playerType = type;
  return e;
}

// One string drawn by SpriteText::Render: its glyphs in a run along one line.
struct DrawnText {
  float x, y;
  std::string text;
  Selene::ColorF color;
};

// Both liveInput and input point at the scripted keys and are put back in TearDown. The cursor
// sound is made through the sound manager, so its plays appear in the engine log as se:cursor
// lines. MakeScreen is installed so NextScene can build the title and ranking screens.
class RankingTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    savedLive_ = game().liveInput;
    savedInput_ = game().input;
    game().liveInput = &keys;
    game().input = &keys;
    game().titleSeen = true;
    game().sounds[SOUND_CURSOR] =
        game().engineCore->GetSoundManager()->CreateStaticSound("cursor", "", 0, 1, 0);
    // Tables are cleared before and after each test, so a test sees only the entries it adds.
    for (auto& table : game().rankingTables) table.clear();
    SetSceneFactory(&MakeScreen);
  }
  void TearDown() override {
    // The factory is removed before the inputs are restored and the base fixture is torn down.
    SetSceneFactory(nullptr);
    for (auto& table : game().rankingTables) table.clear();
    game().liveInput = savedLive_;
    game().input = savedInput_;
    GameFixture::TearDown();
  }

  // One frame of the top scene as the frame loop runs it, `pushed` pushed.
  void Frame(std::set<int32_t> pushed = {}) {
    keys.push = std::move(pushed);
    // The top is held in a local shared_ptr, so the scene outlives its own NextScene even when
    // that call removes it from the list.
    std::shared_ptr<Scene> top = game().sceneList->Top();
    top->Update();
    top->PostUpdate();
    top->NextScene();
    keys.Clear();
  }

  // The texts of the glyphs drawn at size 1 (6 by 8 cells), split where a
  // glyph does not follow the one before on the same line in the same colour.
  std::vector<DrawnText> Texts() {
    std::vector<DrawnText> out;
    for (const fake::SpriteCall& c : sprites().calls) {
      if (c.fill || c.dst.w != 6.0f || c.dst.h != 8.0f) continue;
      // Glyph cells are 6 by 8 on a sheet of 16 per row starting at space. For example, src (6,
      // 16) gives 32 + 1 + 16 * 2 = 65, the letter A.
      const char ch = static_cast<char>(32 + c.src.x / 6 + 16 * (c.src.y / 8));
      if (!out.empty()) {
        DrawnText& last = out.back();
        // A glyph joins the last text only if it is on the same line, exactly one cell after that
        // text's last glyph, and in a colour with identical bytes. Otherwise it starts a new text,
        // so a change of colour splits a line in two.
        if (last.y == c.dst.y && last.x + 6.0f * last.text.size() == c.dst.x &&
            std::memcmp(&last.color, &c.color, sizeof c.color) == 0) {
          last.text += ch;
          continue;
        }
      }
      out.push_back(DrawnText{c.dst.x, c.dst.y, std::string(1, ch), c.color});
    }
    return out;
  }

  // The texts drawn at (x, y), in drawing order.
  std::vector<DrawnText> TextsAt(float x, float y) {
    std::vector<DrawnText> at;
    for (const DrawnText& t : Texts()) {
      if (t.x == x && t.y == y) at.push_back(t);
    }
    return at;
  }

  SceneRanking& PushRanking() {
    auto ranking = std::make_shared<SceneRanking>();
    game().sceneList->Push(ranking);
    return *ranking;
  }

  ScriptedInput keys;

 private:
  Input* savedLive_ = nullptr;
  Input* savedInput_ = nullptr;
};

// A row shows place, a name of up to eight characters, the score right-aligned, an area name and a
// two-digit year, month and day. A zero score draws the same placeholder as a null entry, and an
// area outside the table draws a question mark.
TEST(RankingRows, EntryAndPlaceholderTexts) {
  const char shiftJis[] = {'\x83', '\x41', 'B', '\x82', '\xa0', 'C', '\0'};
  const HiscoreEntry full = Entry(123456, "AAA", 2014, 3, 3, 13);
  const HiscoreEntry sjis = Entry(5000, shiftJis, 2009, 12, 31, 0, 1);
  // Of the fifteen letters only the first eight are shown, and the year 2100 shows as 00.
  const HiscoreEntry longName = Entry(7, "ABCDEFGHIJKLMNO", 2100, 1, 2, 18);
  const HiscoreEntry spaces = Entry(9999999999, "        ", 1999, 10, 9, 17);
  // This score has eleven digits, one more than the score column holds. The expected text keeps
  // the column width.
  const HiscoreEntry huge = Entry(12345678901, "Z", 2020, 5, 6, 14);
  const HiscoreEntry badArea = Entry(1, "Q", 2020, 5, 6, 19);
  const HiscoreEntry negativeArea = Entry(1, "Q", 2020, 5, 6, -1);
  const HiscoreEntry zero = Entry(0, "NOBODY", 2014, 3, 3, 5);
  struct Case {
    int32_t place;
    const HiscoreEntry* entry;
    const char* row;
  };
  const Case cases[] = {
      {0, &full, " 1ST: AAA            123456     ALL      14/03/03"},
      {1, &sjis, " 2ND:  AB  C           5000     STAGE1   09/12/31"},
      {2, &longName, " 3RD: ABCDEFGH            7     EX-ALL   00/01/02"},
      {3, &spaces, " 4TH:            9999999999     EX       99/10/09"},
      {8, &huge, " 9TH: Z          C345678901     2-ALL    20/05/06"},
      {9, &badArea, "10TH: Q                   1     ?        20/05/06"},
      {5, &negativeArea, " 6TH: Q                   1     ?        20/05/06"},
      {4, &zero, " 5TH: --------            0  -  -------  --/--/--"},
      {9, nullptr, "10TH: --------            0  -  -------  --/--/--"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RankingRowText(c.place, c.entry), c.row) << c.place;
  }
}

// AreaName maps a resultState index straight to a name, so this list is in area order: 13 is ALL
// and 18 is EX-ALL, as in the row cases.
TEST(RankingRows, AreaNames) {
  const char* names[] = {"STAGE1", "S1BOSS",  "S1EX",   "STAGE2",  "S2BOSS", "STAGE3",  "S3BOSS",
                         "2-1",    "2-1BOSS", "2-2",    "2-2BOSS", "2-3",    "2-3BOSS", "ALL",
                         "2-ALL",  "ALL+",    "2-ALL+", "EX",      "EX-ALL"};
  for (int32_t i = 0; i < 19; ++i) EXPECT_STREQ(AreaName(i), names[i]) << i;
  for (int32_t bad : {-1, 19, 1000, INT32_MIN}) EXPECT_STREQ(AreaName(bad), "?") << bad;
}

TEST_F(RankingTest, TabsWrapOverTheTablesTheSettingsUnlock) {
  struct Case {
    int32_t extra;
    int32_t from;
    int32_t button;
    int32_t to;
  };
  // Without the extra game there are two tabs, so left and right both toggle between 0 and 1. With
  // it there are three, and the ends wrap: left from 0 goes to 2 and right from 2 goes to 0.
  const Case cases[] = {
      {0, 0, kButtonLeft, 1},  {0, 1, kButtonRight, 0}, {0, 0, kButtonRight, 1},
      {0, 1, kButtonLeft, 0},  {1, 0, kButtonLeft, 2},  {1, 2, kButtonRight, 0},
      {1, 1, kButtonRight, 2}, {1, 2, kButtonLeft, 1},
  };
  for (const Case& c : cases) {
    game().settings.extra = c.extra;
    SceneRanking& ranking = PushRanking();
    ranking.tab = c.from;
    engine.log.clear();
    Frame({c.button});
    EXPECT_EQ(ranking.tab, c.to) << c.extra << " " << c.from << " " << c.button;
    // Every tab change plays the cursor sound once and leaves request empty, so the ranking stays
    // open.
    EXPECT_EQ(engine.Count("se:cursor play 0 0"), 1);
    EXPECT_EQ(ranking.request, SCENE_NONAME);
    // Popping the ranking after each case gives the next case a new scene built under its own
    // extra setting.
    game().sceneList->Pop();
  }
}

TEST_F(RankingTest, TabLineDependsOnTheExtraGame) {
  struct Case {
    int32_t extra;
    int32_t tab;
    float x;
    const char* selected;
    const char* others;
  };
  // The tab line is two runs at one x. The first is the selected name in angle brackets, padded to
  // its place. The second holds the other names, with spaces where the selected one sits. Without
  // EX the line starts at 216 instead of 198.
  const Case cases[] = {
      {1, 0, 198, "<NORMAL>", "         MILD  EX"},
      {1, 1, 198, "        <MILD>", " NORMAL        EX"},
      {1, 2, 198, "              <EX>", " NORMAL  MILD"},
      {0, 0, 216, "<NORMAL>", "         MILD"},
      {0, 1, 216, "        <MILD>", " NORMAL"},
  };
  for (const Case& c : cases) {
    game().settings.extra = c.extra;
    SceneRanking& ranking = PushRanking();
    ranking.tab = c.tab;
    for (int32_t frame : {0, 3}) {
      ranking.frame = frame;
      sprites().calls.clear();
      ranking.Render();
      const std::vector<DrawnText> tabs = TextsAt(c.x, 16.0f);
      ASSERT_EQ(tabs.size(), 2u) << c.extra << c.tab;
      EXPECT_EQ(tabs[0].text, c.selected);
      EXPECT_EQ(tabs[1].text, c.others);
      // The selected tab's red is 1.0 at frame 0 and 0.7 at frame 3; the others stay at 0.5.
      const float w = frame == 0 ? 1.0f : 0.7f;
      EXPECT_FLOAT_EQ(tabs[0].color.r, w);
      EXPECT_FLOAT_EQ(tabs[1].color.r, 0.5f);
    }
    game().sceneList->Pop();
  }
}

TEST_F(RankingTest, RowsShowTheSelectedTableWithTypeLettersAndPlaceholders) {
  // NORMAL entries alternate player types 0 and 1, MILD starts with a zero score, and only EX
  // holds the name EXTRA.
  game().rankingTables[0] = {
      Entry(300, "NORMA", 2014, 3, 3, 13, 0), Entry(200, "NORMB", 2014, 3, 4, 3, 1),
      Entry(100, "NORMC", 2014, 3, 5, 4, 0), Entry(50, "NORMD", 2014, 3, 6, 5, 1)};
  game().rankingTables[1] = {Entry(0, "ZERO", 2014, 3, 3, 1), Entry(10, "MILDB", 2015, 4, 1, 2)};
  game().rankingTables[2] = {Entry(999, "EXTRA", 2016, 1, 1, 18)};
  game().settings.extra = 0;
  SceneRanking& ranking = PushRanking();

  // NORMAL, first place on its bright frame.
  ranking.Render();
  // Row i is at y 56 + 16 * i. An entry row is two runs: its text, then in a separate colour a
  // type letter after 29 spaces, A in red for type 0 and B in blue for type 1.
  std::vector<DrawnText> first = TextsAt(10.0f, 56.0f);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].text, RankingRowText(0, &game().rankingTables[0][0]));
  // Places one to four each have their own colour. The first place's green is 0.8 here and 0.2 on
  // frame 4, the second's is 0.9 and the third's is 0.95.
  EXPECT_FLOAT_EQ(first[0].color.g, 0.8f);
  EXPECT_EQ(first[1].text, std::string(29, ' ') + "A");
  EXPECT_FLOAT_EQ(first[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(first[1].color.b, 0.0f);
  const std::vector<DrawnText> second = TextsAt(10.0f, 72.0f);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_FLOAT_EQ(second[0].color.g, 0.9f);
  EXPECT_EQ(second[1].text, std::string(29, ' ') + "B");
  EXPECT_FLOAT_EQ(second[1].color.b, 1.0f);
  EXPECT_FLOAT_EQ(TextsAt(10.0f, 88.0f)[0].color.g, 0.95f);
  EXPECT_FLOAT_EQ(TextsAt(10.0f, 104.0f)[0].color.b, 1.0f);
  // Places 5 to 10 have no entry in NORMAL's table, so they draw the placeholder in red 0.8 with
  // no letter.
  for (int32_t i = 4; i < 10; ++i) {
    const std::vector<DrawnText> row = TextsAt(10.0f, 56.0f + 16.0f * i);
    ASSERT_EQ(row.size(), 1u) << i;
    EXPECT_EQ(row[0].text, RankingRowText(i, nullptr)) << i;
    EXPECT_FLOAT_EQ(row[0].color.r, 0.8f) << i;
  }
  EXPECT_EQ(TextsAt(10.0f, 40.0f)[0].text, "        NAME       SCORE    CHR   AREA     DATE");

  // The first place's dim frame.
  ranking.frame = 4;
  sprites().calls.clear();
  ranking.Render();
  EXPECT_FLOAT_EQ(TextsAt(10.0f, 56.0f)[0].color.g, 0.2f);

  // MILD: a zero score is a placeholder and draws no type letter.
  Frame({kButtonRight});
  ASSERT_EQ(ranking.tab, 1);
  sprites().calls.clear();
  ranking.Render();
  const std::vector<DrawnText> zero = TextsAt(10.0f, 56.0f);
  ASSERT_EQ(zero.size(), 1u);
  EXPECT_EQ(zero[0].text, RankingRowText(0, nullptr));
  EXPECT_EQ(TextsAt(10.0f, 72.0f)[0].text, RankingRowText(1, &game().rankingTables[1][1]));

  // EX locked: the tabs never reach its entries.
  for (int32_t i = 0; i < 4; ++i) {
    // Four presses alternate right and left between tabs 0 and 1 and end on tab 1, so the EX row
    // holding EXTRA is never drawn.
    Frame({i % 2 == 0 ? kButtonRight : kButtonLeft});
    sprites().calls.clear();
    ranking.Render();
    for (const DrawnText& t : Texts()) EXPECT_EQ(t.text.find("EXTRA"), std::string::npos);
  }
  // Once extra is on, left from tab 1 goes to 0, and a second left wraps to tab 2.
  game().settings.extra = 1;
  Frame({kButtonLeft});
  Frame({kButtonLeft});
  ASSERT_EQ(ranking.tab, 2);
  sprites().calls.clear();
  ranking.Render();
  EXPECT_EQ(TextsAt(10.0f, 56.0f)[0].text, RankingRowText(0, &game().rankingTables[2][0]));
}

TEST_F(RankingTest, TitleOpensTheRankingAndDecideOrCancelReturnsToANewTitle) {
  for (int32_t button : {kButtonDecide, kButtonCancel}) {
    // The title is built again each round, because each round ends by popping the title the
    // ranking returned to.
    game().sceneList->Push(std::make_shared<SceneTitle>());
    std::weak_ptr<Scene> title = game().sceneList->Top();
    // Requesting SCENE_RANKING replaces the title instead of pushing the ranking over it.
    game().sceneList->Top()->request = SCENE_RANKING;
    game().sceneList->Top()->NextScene();
    ASSERT_EQ(game().sceneList->size(), 1u);
    ASSERT_EQ(game().sceneList->Top()->scene, SCENE_RANKING);
    EXPECT_TRUE(title.expired()) << "the ranking replaces the title";

    std::weak_ptr<Scene> ranking = game().sceneList->Top();
    // A plain frame and a left press leave the ranking open; only decide or cancel closes it.
    Frame();
    Frame({kButtonLeft});
    EXPECT_EQ(game().sceneList->Top()->scene, SCENE_RANKING);
    engine.log.clear();
    Frame({button});
    EXPECT_EQ(engine.Count("se:cursor play 0 0"), 1);
    ASSERT_EQ(game().sceneList->size(), 1u);
    EXPECT_EQ(game().sceneList->Top()->scene, SCENE_TITLE);
    EXPECT_EQ(game().sceneList->Top()->frame, 145) << "the new title skips its intro";
    EXPECT_TRUE(ranking.expired());
    game().sceneList->Pop();
  }
}

}  // namespace
