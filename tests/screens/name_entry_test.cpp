// The score name entry against the recording engine: cursor moves around the
// grid and its END cell, typing up to eight characters, cancel, the sounds of
// each, what END stores in the settings, and the name boxes drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/sound_ids.h"
#include "game_fixture.h"
#include "screens/scene_name_entry.h"
#include "scripted_input.h"

namespace {

// The screen the entry is pushed over; it only has to stay.
class Below final : public Scene {
 public:
  // SCENE_KEYCONFIG is also the id the first test expects on the entry itself, and the id found on
  // top once END has removed the entry.
  Below() : Scene(SCENE_KEYCONFIG) {}
  void Update() override {}
  void PostUpdate() override {}
  void Render() override {}
  void NextScene() override {}
};

class NameEntryTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The real input is kept so TearDown can put it back; until then every press comes from the
    // scripted keys that Frame sets.
    saved_ = game().input;
    game().input = &keys;
    Selene::ISoundManager* sound = game().engineCore->GetSoundManager();
    // The sounds are named decide and cursor so Plays can count them in the engine log: decide
    // presses play the SOUND_ITEM one, while cursor moves and cancels play the SOUND_CURSOR one.
    game().sounds[SOUND_ITEM] = sound->CreateStaticSound("decide", "", 0, 1, 0);
    game().sounds[SOUND_CURSOR] = sound->CreateStaticSound("cursor", "", 0, 1, 0);
    // With Below underneath, popping an entry leaves exactly one scene, which the END test checks.
    game().sceneList->Push(std::make_shared<Below>());
  }
  void TearDown() override {
    game().input = saved_;
    GameFixture::TearDown();
  }

  // A new entry over the screen below, the score name configured first.
  SceneNameEntry& Open(const char* configured) {
    // Clearing the whole buffer first supplies the terminator that the memcpy leaves out, and the
    // zero tail the tests check byte by byte; `configured` must be shorter than the buffer.
    std::memset(game().settings.name, 0, sizeof game().settings.name);
    std::memcpy(game().settings.name, configured, std::strlen(configured));
    // The entry takes its starting name from settings.name, so the settings must be written before
    // the entry is made.
    auto entry = std::make_shared<SceneNameEntry>();
    game().sceneList->Push(entry);
    // The reference stays valid only while the scene list holds the entry; each case pops it at
    // the end.
    return *entry;
  }

  // One frame of the top scene as the frame loop runs it, `pushed` pushed.
  void Frame(std::set<int32_t> pushed = {}) {
    keys.push = std::move(pushed);
    // The top is taken once, so a scene that removes itself in NextScene is not touched again this
    // frame.
    std::shared_ptr<Scene> top = game().sceneList->Top();
    top->Update();
    top->PostUpdate();
    top->NextScene();
    // Clearing makes every push last a single frame, as a fresh press would.
    keys.Clear();
  }

  // Frames pushing each of `buttons` in turn.
  void Press(const std::vector<int32_t>& buttons) {
    // Each button gets its own frame, so Right, Right, Decide are three separate presses on three
    // frames.
    for (int32_t b : buttons) Frame({b});
  }

  int32_t Plays(const char* sound) {
    // Counts log entries such as "se:cursor play 0 0".
    return engine.Count(std::string("se:") + sound + " play 0 0");
  }

  ScriptedInput keys;

 private:
  Input* saved_ = nullptr;
};

TEST_F(NameEntryTest, StartsOnTheFirstCellWithTheConfiguredName) {
  SceneNameEntry& entry = Open("PILOT");
  EXPECT_EQ(entry.scene, SCENE_KEYCONFIG);
  // The grid is 4 rows of 13 cells read row by row: row 2 is "0123456789.-+", and row 3 holds six
  // symbols, then spaces up to the END cell.
  EXPECT_EQ(std::string(entry.grid, 52), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-+!?#()=       ");
  EXPECT_EQ(entry.row, 0);
  EXPECT_EQ(entry.column, 0);
  EXPECT_STREQ(entry.name, "PILOT");
  // The length follows the configured text, 5 for PILOT.
  EXPECT_EQ(entry.length, 5);
  for (size_t i = 5; i < sizeof entry.name; ++i) EXPECT_EQ(entry.name[i], '\0') << i;
}

TEST_F(NameEntryTest, CursorMovesWrapAndTheEndCellSpansTwoColumns) {
  struct Case {
    const char* what;
    int32_t row, column, button;
    int32_t toRow, toColumn;
  };
  // END sits at row 3 in columns 11 and 12 and is always held as column 12. Stepping down or
  // wrapping up into column 11 of row 3 lands on 12, and stepping left from END skips 11 and
  // reaches 10.
  const Case cases[] = {
      {"up wraps", 0, 4, kButtonUp, 3, 4},
      {"down wraps", 3, 4, kButtonDown, 0, 4},
      {"left wraps", 1, 0, kButtonLeft, 1, 12},
      {"right wraps", 1, 12, kButtonRight, 1, 0},
      {"down from column 11 lands on END", 2, 11, kButtonDown, 3, 12},
      {"down from column 12 lands on END", 2, 12, kButtonDown, 3, 12},
      {"up from row 0 column 11 lands on END", 0, 11, kButtonUp, 3, 12},
      {"up from END lands on +", 3, 12, kButtonUp, 2, 12},
      {"down from END wraps to M", 3, 12, kButtonDown, 0, 12},
      {"left from END skips its other column", 3, 12, kButtonLeft, 3, 10},
      {"right onto END", 3, 10, kButtonRight, 3, 12},
      {"left from the first cell wraps to END", 3, 0, kButtonLeft, 3, 12},
      {"right from END wraps to the first cell", 3, 12, kButtonRight, 3, 0},
  };
  for (const Case& c : cases) {
    SceneNameEntry& entry = Open("");
    entry.row = c.row;
    entry.column = c.column;
    // Two idle frames make the move fall on the entry's frame 2, the value lastMoveFrame must then
    // hold.
    Frame();
    Frame();
    // Only the sounds of the moving frame are counted.
    engine.log.clear();
    Frame({c.button});
    EXPECT_EQ(entry.row, c.toRow) << c.what;
    EXPECT_EQ(entry.column, c.toColumn) << c.what;
    EXPECT_EQ(entry.lastMoveFrame, 2) << c.what;
    EXPECT_EQ(Plays("cursor"), 1) << c.what;
    // A move stops the cursor sound once before playing it once.
    EXPECT_EQ(engine.Count("se:cursor stop -1"), 1) << c.what;
    // Each case then starts from a fresh entry over Below.
    game().sceneList->Pop();
  }
}

TEST_F(NameEntryTest, TypingAndCancel) {
  struct Case {
    const char* what;
    const char* configured;
    int32_t row, column;  // where the cursor is put first
    std::vector<int32_t> buttons;
    const char* name;
    int32_t decideSounds, cursorSounds;
  };
  // Typing is capped at eight characters, yet a longer configured name is kept until cancel
  // shortens it. A refused decide still plays the decide sound, and cancel on an empty name still
  // plays the cursor sound. In "eight from empty", row 2 column 0 is '0', so nine presses type
  // eight zeros and play nine sounds.
  const Case cases[] = {
      {"a character", "", 0, 2, {kButtonDecide}, "C", 1, 0},
      {"the ninth character is dropped", "ABCDEFGH", 2, 12, {kButtonDecide}, "ABCDEFGH", 1, 0},
      {"eight from empty", "", 2, 0, std::vector<int32_t>(9, kButtonDecide), "00000000", 9, 0},
      {"cancel on empty", "", 0, 0, {kButtonCancel}, "", 0, 1},
      {"cancel deletes the last", "AB", 0, 0, {kButtonCancel}, "A", 0, 1},
      {"a long name cannot grow",
       "ABCDEFGHIJKLMNO",
       0,
       0,
       {kButtonDecide},
       "ABCDEFGHIJKLMNO",
       1,
       0},
      {"a long name shortens",
       "ABCDEFGHIJKLMNO",
       0,
       0,
       {kButtonCancel, kButtonCancel},
       "ABCDEFGHIJKLM",
       0,
       2},
      {"spaces from row 3",
       "",
       3,
       6,
       {kButtonDecide, kButtonRight, kButtonDecide, kButtonRight, kButtonDecide},
       "   ",
       3,
       2},
      {"symbols", "", 3, 0, {kButtonDecide, kButtonRight, kButtonDecide}, "!?", 2, 1},
  };
  for (const Case& c : cases) {
    SceneNameEntry& entry = Open(c.configured);
    entry.row = c.row;
    entry.column = c.column;
    engine.log.clear();
    Press(c.buttons);
    EXPECT_STREQ(entry.name, c.name) << c.what;
    // length follows the name through every add and delete.
    EXPECT_EQ(entry.length, static_cast<int32_t>(std::strlen(c.name))) << c.what;
    for (size_t i = std::strlen(c.name); i < sizeof entry.name; ++i) {
      EXPECT_EQ(entry.name[i], '\0') << c.what << " byte " << i;
    }
    EXPECT_EQ(Plays("decide"), c.decideSounds) << c.what;
    EXPECT_EQ(Plays("cursor"), c.cursorSounds) << c.what;
    // Neither typing nor cancel asks to leave the screen.
    EXPECT_EQ(entry.request, SCENE_NONAME) << c.what;
    game().sceneList->Pop();
  }
}

TEST_F(NameEntryTest, DecideMarksTheFrameOnCharacterCellsOnly) {
  SceneNameEntry& entry = Open("ABCDEFGH");
  // The three moves fall on frames 0 to 2 and leave the cursor on D, a character cell.
  Press({kButtonRight, kButtonRight, kButtonRight});
  Frame({kButtonDecide});  // full: nothing typed, the frame still marked
  // The name is full, so decide types nothing, but the press is still recorded on frame 3.
  EXPECT_EQ(entry.lastInputFrame, 3);
  // The last move was the third Right, on frame 2; decide does not count as a move.
  EXPECT_EQ(entry.lastMoveFrame, 2);
}

TEST_F(NameEntryTest, EndStoresTheNameAndUncoversTheScreenBelow) {
  struct Case {
    const char* what;
    const char* configured;
    std::vector<int32_t> buttons;  // from the first cell, ending on END
    const char* stored;
  };
  // END is reached either by Up then Left from column 0, since row 3 column 0 wraps left onto END,
  // or by Right from column 10. "emptied" cancels once more than it needs to; "a long configured
  // name" stores 14 characters, more than the eight that can be typed.
  const Case cases[] = {
      {"unchanged", "PILOT", {kButtonUp, kButtonLeft}, "PILOT"},
      {"typed",
       "",
       {kButtonDecide, kButtonRight, kButtonDecide, kButtonLeft, kButtonUp, kButtonLeft},
       "AB"},
      {"emptied", "AB", {kButtonCancel, kButtonCancel, kButtonCancel, kButtonUp, kButtonLeft}, ""},
      {"spaces only",
       "",
       {kButtonUp, kButtonLeft, kButtonLeft, kButtonDecide, kButtonDecide, kButtonRight},
       "  "},
      {"a long configured name",
       "ABCDEFGHIJKLMNO",
       {kButtonCancel, kButtonUp, kButtonLeft},
       "ABCDEFGHIJKLMN"},
  };
  for (const Case& c : cases) {
    // Only a weak pointer is kept, so the test owns nothing, and its expiry proves the scene list
    // let the entry go.
    std::weak_ptr<Scene> entry = [&] {
      Open(c.configured);
      return std::weak_ptr<Scene>(game().sceneList->Top());
    }();
    // Filling the settings with X after opening means every stored byte, the zero tail included,
    // must come from END itself.
    std::memset(game().settings.name, 'X', sizeof game().settings.name);
    Press(c.buttons);
    ASSERT_FALSE(entry.expired()) << c.what;
    engine.log.clear();
    Frame({kButtonDecide});
    EXPECT_EQ(Plays("decide"), 1) << c.what;
    EXPECT_TRUE(entry.expired()) << c.what;
    // Only Below is left.
    ASSERT_EQ(game().sceneList->size(), 1u) << c.what;
    EXPECT_EQ(game().sceneList->Top()->scene, SCENE_KEYCONFIG) << c.what;
    EXPECT_STREQ(game().settings.name, c.stored) << c.what;
    for (size_t i = std::strlen(c.stored); i < sizeof game().settings.name; ++i) {
      EXPECT_EQ(game().settings.name[i], '\0') << c.what << " byte " << i;
    }
  }
}

TEST_F(NameEntryTest, BoxesShowTheFirstEightCharactersAndBlinkAtTheNextPlace) {
  SceneNameEntry& entry = Open("ABCDEFGHIJ");
  Frame({kButtonCancel});
  Frame({kButtonCancel});
  Frame({kButtonCancel});  // "ABCDEFG": the eighth box is the next place
  std::vector<fake::SpriteCall> boxes;
  std::string typed;
  // At frame 4 the next-place box is lit, with green 0.3; at frame 6 it is not, with 0.1. The
  // other boxes are 0.1 in both frames.
  for (int32_t frame : {4, 6}) {
    entry.frame = frame;
    sprites().calls.clear();
    entry.Render();
    boxes.clear();
    typed.clear();
    for (const fake::SpriteCall& c : sprites().calls) {
      // Filled sprites 18 wide at y 40 are the name boxes; unfilled ones 12 wide at y 45 are the
      // typed glyphs.
      if (c.fill && c.dst.y == 40.0f && c.dst.w == 18.0f) boxes.push_back(c);
      if (!c.fill && c.dst.y == 45.0f && c.dst.w == 12.0f) {
        // Font cells are 6 by 8, 16 characters per row, starting from code 32. So 'A', code 65,
        // comes from source (6, 16): 32 + 1 + 16 × 2.
        typed += static_cast<char>(32 + c.src.x / 6 + 16 * (c.src.y / 8));
      }
    }
    ASSERT_EQ(boxes.size(), 8u);
    EXPECT_EQ(typed, "ABCDEFG");
    for (int32_t i = 0; i < 8; ++i) {
      // Boxes are 20 apart starting at x 81, so the eighth is at 221.
      EXPECT_EQ(boxes[i].dst.x, 81.0f + 20.0f * i);
      EXPECT_EQ(boxes[i].blend, Selene::AB_OPACITY);
      const bool green = i == 7 && frame == 4;
      EXPECT_FLOAT_EQ(boxes[i].color.g, green ? 0.3f : 0.1f) << frame << " box " << i;
    }
  }

  // A longer name shows only its first eight.
  SceneNameEntry& full = Open("ABCDEFGHIJKLMNO");
  sprites().calls.clear();
  full.Render();
  typed.clear();
  for (const fake::SpriteCall& c : sprites().calls) {
    if (!c.fill && c.dst.y == 45.0f && c.dst.w == 12.0f) {
      typed += static_cast<char>(32 + c.src.x / 6 + 16 * (c.src.y / 8));
    }
  }
  EXPECT_EQ(typed, "ABCDEFGH");
}

}  // namespace
