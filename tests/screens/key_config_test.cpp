// The configuration screen against the recording engine: left and right on
// each value row, the capture of pad buttons and keys on the controller-button
// rows, the pad index wrap, which rows react to decide, and QUIT applying and
// saving everything.
#include "screens/scene_key_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/input.h"
#include "core/shift_jis.h"
#include "core/sound_ids.h"
#include "game_fixture.h"
#include "recording_sound.h"
#include "script/script.h"
#include "support/read_file.h"
#include "temp_dir.h"
#include "test_script_api.h"
#include "text_draws.h"

namespace {

// An input source whose pushed buttons the test sets for the next frame.
class PushInput : public Input {
 public:
  // Reports a button as pushed only while it is in `pushed`. Step fills that set for one frame.
  bool IsPush(int32_t button) override { return pushed.count(button) != 0; }
  std::set<int32_t> pushed;
};

// AddRef and Release return 1 and free nothing, so the test-owned object outlives every call the
// scene makes. GetButton answers 2 for codes in `pushed` and 0 otherwise.
class ScriptedJoystick final : public Selene::IJoystick {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  int32_t GetButton(int32_t code) override { return pushed.count(code) != 0 ? 2 : 0; }
  std::set<int32_t> pushed;
};

class BufferedKeyboard final : public Selene::IKeyboard {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  // Hands out one queued key code per call and 0 once the queue is empty. This lets a test feed
  // several keys into a single frame.
  int32_t GetKeyBuffer() override {
    if (keys.empty()) return 0;
    const int32_t key = keys.front();
    keys.pop_front();
    return key;
  }
  bool GetKeyData(int32_t) override { return false; }
  std::deque<int32_t> keys;
};

// Row 10 is the pad index and row 19 is QUIT. Row 11 binds button 0 and row 17 binds button 6.
constexpr int32_t kRowPad = 10, kRowDecideKey = 11, kRowSpeedKey = 17, kRowQuit = 19;

class KeyConfigScene : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The same PushInput serves as both the live and the current input, so the scene reads the
    // test's pushes whichever one it consults.
    input = new PushInput();
    game().liveInput = input;
    game().input = input;
    // The recording sounds count plays, which the capture test checks for the item sound.
    game().sounds[SOUND_ITEM] = &itemSound;
    game().sounds[SOUND_CURSOR] = &cursorSound;
  }
  void TearDown() override {
    // Pointers are cleared before the delete so the game holds no dangling input between tests.
    game().input = game().liveInput = nullptr;
    delete input;
    GameFixture::TearDown();
  }

  // Points the scene at the fixture's scripted joystick and buffered keyboard. A test can set
  // joystick to nullptr afterwards to drop the joystick object.
  std::shared_ptr<SceneKeyConfig> Make() {
    auto scene = std::make_shared<SceneKeyConfig>();
    scene->joystick = &joystick;
    scene->keyboard = &keyboard;
    return scene;
  }

  // One frame with `pushed` held on the controller.
  void Step(SceneKeyConfig& scene, std::set<int32_t> pushed = {}) {
    // Update then PostUpdate make one frame. Clearing afterwards keeps a push from lasting into
    // the next Step.
    input->pushed = std::move(pushed);
    scene.Update();
    scene.PostUpdate();
    input->pushed.clear();
  }

  PushInput* input = nullptr;
  ScriptedJoystick joystick;
  BufferedKeyboard keyboard;
  fake::RecordingSound itemSound, cursorSound;
};

TEST_F(KeyConfigScene, LeftAndRightChangeTheValueRowsWithinTheirBounds) {
  struct Case {
    int32_t row;
    int32_t start;  // the setting before the screen opens
    std::vector<int32_t> pushes;
    int32_t expected;
  };
  // Rows 7 (score name) and 11 (a binding) ignore left and right.
  const Case cases[] = {
      {0, 0, {kButtonLeft}, 1},
      {0, 1, {kButtonRight}, 0},
      {0, 1, {kButtonLeft}, 1},
      {1, 0, {kButtonLeft}, 0},
      {1, 0, {kButtonRight, kButtonRight}, 2},
      {1, 100, {kButtonRight}, 100},
      {1, 100, {kButtonLeft}, 99},
      {2, 0, {kButtonLeft, kButtonLeft}, 0},
      {2, 100, {kButtonRight}, 100},
      {3, 0, {kButtonLeft}, 1},
      {4, 1, {kButtonRight}, 0},
      {5, 0, {kButtonLeft, kButtonRight}, 0},
      {6, 1, {kButtonRight, kButtonLeft}, 1},
      {7, 0, {kButtonLeft}, 0},
      {kRowDecideKey, 0, {kButtonLeft}, 0},
  };
  for (const Case& c : cases) {
    GameSettings& s = game().settings;
    s = GameSettings();
    // All seven settings start at c.start, so whichever row is tested begins from the case's
    // value.
    s.mild = s.volumeSE = s.volumeBGM = s.wait = s.vsync = s.effect = s.showFps = c.start;
    auto scene = Make();
    scene->menu->cursor = c.row;
    for (const int32_t push : c.pushes) Step(*scene, {push});
    const MenuItem& item = scene->menu->items[static_cast<size_t>(c.row)];
    // Scene fields in row order 0 to 6, so fields[c.row] is the one the row edits.
    const int32_t fields[] = {scene->mild,  scene->volumeSE, scene->volumeBGM, scene->wait,
                              scene->vsync, scene->effect,   scene->showFps};
    if (c.row < 7) {
      EXPECT_EQ(item.value, c.expected) << "row " << c.row << " from " << c.start;
      EXPECT_EQ(fields[c.row], c.expected) << "row " << c.row << " from " << c.start;
    } else {
      EXPECT_EQ(item.value, 0) << "row " << c.row << " has no left and right";
    }
    // Nothing reaches the settings before QUIT.
    EXPECT_EQ(game().settings.volumeSE, c.start);
    EXPECT_EQ(game().settings.mild, c.start);
  }
}

TEST_F(KeyConfigScene, PadIndexWrapsOverTheAttachedJoysticks) {
  struct Case {
    int32_t joysticks, start;
    std::vector<int32_t> pushes;
    int32_t expected;
  };
  // With three pads, left from 0 wraps to 2 and right from 2 wraps to 0. With one pad or none the
  // index stays 0. With two pads, two lefts from 1 return to 1.
  const Case cases[] = {
      {3, 0, {kButtonLeft}, 2},
      {3, 2, {kButtonRight}, 0},
      {3, 0, {kButtonRight, kButtonRight}, 2},
      {1, 0, {kButtonLeft}, 0},
      {1, 0, {kButtonRight}, 0},
      {0, 0, {kButtonLeft}, 0},
      {0, 0, {kButtonRight, kButtonRight}, 0},
      {2, 1, {kButtonLeft, kButtonLeft}, 1},
  };
  for (const Case& c : cases) {
    engine.joystickCount = c.joysticks;
    // The scene takes its starting pad index from the input's padId.
    input->padId = c.start;
    auto scene = Make();
    scene->menu->cursor = kRowPad;
    for (const int32_t push : c.pushes) Step(*scene, {push});
    EXPECT_EQ(scene->padId, c.expected) << c.joysticks << " joysticks from " << c.start;
    EXPECT_EQ(scene->menu->items[kRowPad].value, c.expected);
  }
}

TEST_F(KeyConfigScene, CaptureTakesThePushedPadButtonAndTheLastAcceptableKey) {
  struct Case {
    int32_t row;
    std::set<int32_t> padButtons;
    std::deque<int32_t> keys;
    bool withJoystick;
    int32_t pad, key;  // the row's binding afterwards
    int32_t sounds;    // plays of the item sound
  };
  // Row 11 is button 0 (pad 0, Z 44); row 17 is button 6 (pad 3, S 31).
  const Case cases[] = {
      {kRowDecideKey, {5}, {}, true, 5, 44, 1},
      {kRowDecideKey, {31, 7}, {}, true, 7, 44, 1},  // the lowest pushed button
      {kRowDecideKey, {32}, {}, true, 0, 44, 0},     // beyond the 32 buttons
      {kRowDecideKey, {}, {57}, true, 0, 57, 1},
      {kRowSpeedKey, {}, {16, 17, 18}, true, 3, 18, 3},      // the last one wins, each plays
      {kRowSpeedKey, {}, {16, 1, 56, 184}, true, 3, 16, 1},  // Escape and Alt are skipped
      {kRowSpeedKey, {}, {200, 208, 203, 205}, true, 3, 31, 0},
      {kRowSpeedKey, {2}, {42, 1}, true, 2, 42, 2},
      {kRowSpeedKey, {2}, {42}, false, 3, 31, 0},  // no joystick object: no capture
      {kRowPad, {2}, {42}, true, 0, 0, 0},         // not a controller-button row
      {kRowQuit, {2}, {42}, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto scene = Make();
    if (!c.withJoystick) scene->joystick = nullptr;
    scene->menu->cursor = c.row;
    joystick.pushed = c.padButtons;
    keyboard.keys = c.keys;
    // A copy of the row before the frame, for the rows that must not change.
    const MenuItem before = scene->menu->items[static_cast<size_t>(c.row)];
    itemSound.plays = 0;
    Step(*scene);
    EXPECT_EQ(itemSound.plays, c.sounds) << "row " << c.row << " case key " << c.key;
    const MenuItem& item = scene->menu->items[static_cast<size_t>(c.row)];
    if (c.row == kRowPad || c.row == kRowQuit) {
      EXPECT_EQ(item.value, before.value) << "row " << c.row;
      EXPECT_EQ(item.value2, before.value2) << "row " << c.row;
    } else {
      EXPECT_EQ(item.value, c.pad) << "row " << c.row << " case key " << c.key;
      EXPECT_EQ(item.value2, c.key) << "row " << c.row << " case key " << c.key;
    }
  }
}

// One frame holds down with keys 208 and 30 queued. The cursor reaches row 12, but A (30) lands on
// row 11, where the frame began, and 208 is refused. Row 12 keeps 45.
TEST_F(KeyConfigScene, ArrowsMoveTheCursorAndCaptureActsOnTheRowTheFrameStartedOn) {
  auto scene = Make();
  scene->menu->cursor = kRowDecideKey;
  keyboard.keys = {208, 30};  // DOWN is never bound; A is, on row 11
  Step(*scene, {kButtonDown});
  EXPECT_EQ(scene->menu->cursor, kRowDecideKey + 1);
  EXPECT_EQ(scene->menu->items[kRowDecideKey].value2, 30);
  EXPECT_EQ(scene->menu->items[kRowDecideKey + 1].value2, 45);
  scene->menu->cursor = 0;
  Step(*scene, {kButtonUp});
  // Up from row 0 wraps to row 19, and down from 19 returns to 0.
  EXPECT_EQ(scene->menu->cursor, 19) << "up wraps from the first row to the last";
  Step(*scene, {kButtonDown});
  EXPECT_EQ(scene->menu->cursor, 0);
}

TEST_F(KeyConfigScene, OnlyScoreNameAndQuitReactToDecide) {
  for (int32_t row = 0; row < 20; ++row) {
    auto scene = Make();
    scene->menu->cursor = row;
    Step(*scene, {kButtonDecide, 1});  // cancel with it does nothing
    // Row 7 requests name entry and leaves the menu active. QUIT requests SCENE_END and
    // deactivates the menu. Every other row keeps SCENE_NONAME, even with button 1 pushed
    // alongside decide.
    const Scenes expected = row == 7 ? SCENE_NAMEENTRY : row == kRowQuit ? SCENE_END : SCENE_NONAME;
    EXPECT_EQ(scene->request, expected) << "row " << row;
    EXPECT_EQ(scene->menu->active, row != kRowQuit) << "row " << row;
  }
  // An inactive menu reads nothing.
  auto scene = Make();
  // With the menu inactive, right on row 1 leaves volumeSE at its starting 50.
  scene->menu->active = false;
  scene->menu->cursor = 1;
  Step(*scene, {kButtonRight});
  EXPECT_EQ(scene->volumeSE, 50);
}

// Compares all four fields exactly.
bool Near(const Selene::RectF& a, const Selene::RectF& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST_F(KeyConfigScene, DrawsThePanelsTheCursorBarsAndTheScoreNameOfTheFrame) {
  auto scene = Make();
  // Rows are 9 pixels apart from row 7 at y 103, so row 17's bars sit at 103 + 10 × 9 = 193.
  scene->menu->cursor = kRowSpeedKey;
  std::snprintf(game().settings.name, sizeof game().settings.name, "ABCDE");
  scene->Render();
  std::vector<Selene::RectF> fills;
  for (const fake::SpriteCall& c : sprites().calls) {
    if (!c.fill) continue;
    fills.push_back(c.dst);
    EXPECT_EQ(c.priority, 16);
    EXPECT_EQ(c.blend, Selene::AB_BLEND);
  }
  // Backdrop, list panel, binding panel, then the cursor row's two bars.
  const std::vector<Selene::RectF> expected = {{0, 0, 320, 240},
                                               {24, 38, 152, 184},
                                               {177, 137, 56, 67},
                                               {26, 193, 148, 9},
                                               {179, 193, 52, 9}};
  ASSERT_EQ(fills.size(), expected.size());
  for (size_t i = 0; i < fills.size(); ++i) {
    EXPECT_TRUE(Near(fills[i], expected[i]))
        << i << ": " << fills[i].x << "," << fills[i].y << " " << fills[i].w << "x" << fills[i].h;
  }

  // The score name ends at x 172 on row 7 (y 103), re-read on every frame.
  auto firstGlyphX = [&]() {
    float x = -1.0f;
    for (const fake::SpriteCall& c : sprites().calls) {
      if (!c.fill && c.dst.y == 103.0f && c.dst.x >= 120.0f && (x < 0.0f || c.dst.x < x)) {
        x = c.dst.x;
      }
    }
    return x;
  };
  // The name is right-aligned to 172 in 6-pixel glyphs. "ABCDE" starts at 172 − 30 = 142. After
  // switching to "XY" the name starts at 160, which shows the name is read again on each Render.
  EXPECT_EQ(firstGlyphX(), 172.0f - 6.0f * 5.0f);
  sprites().calls.clear();
  std::snprintf(game().settings.name, sizeof game().settings.name, "XY");
  scene->Render();
  EXPECT_EQ(firstGlyphX(), 172.0f - 6.0f * 2.0f);
}

// The help panel right of the list: the lines of the item under the cursor,
// by its id, at (188, 40 + k (h + 1)) for lines k = 1 to 5, and nothing else.
TEST_F(KeyConfigScene, HelpPanelExplainsTheItemUnderTheCursor) {
  struct Case {
    int32_t row;
    std::vector<const char*> lines;  // lines 1 to 5; "" leaves one empty
  };
  const std::vector<Case> cases = {
      {0, {"ゲームのむずかしさ。", "ＭＩＬＤにすると敵のこうげきが", "なんとなくおだやかに。"}},
      {2, {"ＢＧＭのおんりょう。", "方向ボタン←→でせってい。", "０～１００"}},
      {4, {"すいちょくどうきのきりかえ。", "次回きどうじからゆうこう。"}},
      {7,
       {"スコアネームのせってい。", "ランキングやリプレイに", "きろくされる。", "",
        "※べつがめんにいどうします。"}},
      {8, {}},
      {kRowPad, {"どのコントローラをつかうか。", "０～１５"}},
      {kRowDecideKey,
       {"コントローラ／キーせってい。", "ボタン／キーをおしてね。",
        "メニューなどでけっていする。"}},
      {kRowSpeedKey,
       {"コントローラ／キーせってい。", "ボタン／キーをおしてね。",
        "いどうそくどをへんかさせる。"}},
      {18, {}},
      {kRowQuit, {"ほぞんしてタイトルがめんへ。"}},
  };
  auto scene = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    scene->menu->cursor = c.row;
    sprites().calls.clear();
    scene->Render();
    std::vector<fake::SpriteCall> want;
    for (size_t k = 1; k <= c.lines.size(); ++k) {
      const auto line = text_draws::Glyphs(text_draws::Font::kRenderP, ToShiftJis(c.lines[k - 1]),
                                           188.0f, 40.0f + 9.0f * static_cast<float>(k), {});
      want.insert(want.end(), line.begin(), line.end());
    }
    // The panel's area: the list's values end at x 172, the bindings start
    // on row 11 (y 139).
    std::vector<fake::SpriteCall> panel;
    // Keeps glyphs right of x 188 and above the bindings' first row. An empty case such as row 8
    // must leave this area blank.
    for (const fake::SpriteCall& d : sprites().calls) {
      if (!d.fill && d.dst.x >= 188.0f && d.dst.y < 139.0f) panel.push_back(d);
    }
    ASSERT_EQ(panel.size(), want.size());
    for (size_t i = 0; i < panel.size(); ++i) {
      EXPECT_TRUE(text_draws::SameDraw(panel[i], want[i]))
          << "glyph " << i << " at " << panel[i].dst.x << "," << panel[i].dst.y;
    }
  }
}

int32_t LuaGlobal(const char* name) {
  // Copies the global into __probe, and the test script's __get returns it as an integer.
  const std::string chunk = std::string("__probe = ") + name;
  script::Script::Instance().RunChunk(chunk.data(), chunk.size(), "=probe");
  return script::Script::Instance().CallGlobalInt("__get");
}

TEST_F(KeyConfigScene, QuitAppliesSavesAndPopsInOrder) {
  script::Script::Instance().Init(TestScriptApi());
  // The getters read the globals PadId, Button<i> and KB<i>. Unset entries answer -1 and 0
  // respectively.
  const std::string scripts =
      "function GetPadId() return PadId end\n"
      "function GetKeyConfig(i) return _G['Button' .. i] or -1 end\n"
      "function GetKBConfig(i) return _G['KB' .. i] or 0 end\n"
      "function __get() return __probe end\n";
  ASSERT_TRUE(script::Script::Instance().RunChunk(scripts.data(), scripts.size(), "=test"));
  // config.dat and key.cfg are read back by relative path while workDir lives.
  const TempWorkDir workDir("key_config_test");

  // Two joysticks let right on the pad row move the index from 0 to 1.
  engine.joystickCount = 2;
  game().controller = game().engineCore->GetInputManager()->CreateController(0);
  input->controller = game().controller;
  // Starting savedMild at 0 shows that QUIT copies the new MILD into it.
  game().savedMild = 0;
  game().sceneList->Push(Make());
  auto scene = std::static_pointer_cast<SceneKeyConfig>(game().sceneList->Top());
  scene->menu->cursor = 0;
  Step(*scene, {kButtonLeft});  // MILD
  scene->menu->cursor = 1;
  // Volumes start at 50, so three lefts give SE 47 and the single right below gives BGM 51.
  for (int i = 0; i < 3; ++i) Step(*scene, {kButtonLeft});  // SE 47
  scene->menu->cursor = 2;
  Step(*scene, {kButtonRight});  // BGM 51
  scene->menu->cursor = kRowPad;
  Step(*scene, {kButtonRight});  // pad 1
  scene->menu->cursor = kRowDecideKey;
  // One frame on row 11 captures key 57 and pad button 9 together.
  keyboard.keys = {57};
  joystick.pushed = {9};
  Step(*scene);  // decide: SPACE, pad button 9
  joystick.pushed.clear();
  scene->menu->cursor = kRowQuit;
  Step(*scene, {kButtonDecide});
  // The test drops its own pointer so the scene list holds the only owner. The expired weak_ptr
  // after NextScene then proves the pop destroyed the scene. lock() keeps it alive for the length
  // of the call.
  std::weak_ptr<SceneKeyConfig> watch = scene;
  scene.reset();
  watch.lock()->NextScene();

  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(game().sceneList->empty());
  EXPECT_EQ(game().settings.mild, 1);
  EXPECT_EQ(game().savedMild, 1);
  EXPECT_EQ(game().settings.volumeSE, 47);
  EXPECT_EQ(game().settings.volumeBGM, 51);
  const std::string config = ReadFile("config.dat");
  ASSERT_EQ(config.size(), 48u);
  // The first twelve bytes hold 1, 47 and 51 as four-byte little-endian integers: the MILD, SE and
  // BGM values set above.
  EXPECT_EQ(config.substr(0, 12), std::string("\x01\0\0\0\x2f\0\0\0\x33\0\0\0", 12));
  // Button1 and KB1 carry row 11's captured 9 and 57, and PadId the new 1. The remaining entries
  // are written in index order.
  EXPECT_EQ(ReadFile("key.cfg"),
            "PadId = 1\n"
            "Button1 = 9\nButton2 = 1\nButton3 = 2\nButton4 = 0\nButton5 = 1\n"
            "Button6 = 2\nButton7 = 3\nButton8 = 4\nButton9 = 5\nButton10 = 6\n"
            "KB1 = 57\nKB2 = 45\nKB3 = 46\nKB4 = 44\nKB5 = 45\n"
            "KB6 = 30\nKB7 = 31\nKB8 = 32\nKB9 = 16\nKB10 = 17\n");
  // The same values also reached the Lua globals, which the getters defined above read.
  EXPECT_EQ(LuaGlobal("PadId"), 1);
  EXPECT_EQ(LuaGlobal("Button1"), 9);
  EXPECT_EQ(LuaGlobal("KB1"), 57);
  EXPECT_EQ(LuaGlobal("KB7"), 31);
  // The live input took the new pad, its bindings and the new controller.
  EXPECT_EQ(input->padId, 1);
  EXPECT_EQ(input->keyBindings[0], 57);
  EXPECT_EQ(input->padBindings[0], 9);
  EXPECT_EQ(input->controller, game().controller);
  // The engine log shows controller 0 released exactly once.
  EXPECT_EQ(engine.Count("release controller:0"), 1);

  // Cleanup releases the controller and clears the globals, so later tests see the getters' unset
  // answers.
  game().controller->Release();
  game().controller = nullptr;
  const std::string clear =
      "PadId = nil for i = 1, 10 do _G['Button' .. i], _G['KB' .. i] = nil, nil end";
  script::Script::Instance().RunChunk(clear.data(), clear.size(), "=clear");
}

}  // namespace
