/*
 * Edits a working copy of the settings and bindings, and commits them only on QUIT. The
 * constructor copies the settings into the scene's own fields and the bindings into menu items,
 * with value as the pad button and value2 as the key. Update changes those copies through Change
 * and Capture. Quit writes them back to the settings, the controller, the input's tables and the
 * scripts' globals, then saves and pops. Item ids select behaviour everywhere except the drawing,
 * which uses row positions for the action highlight. SCORE NAME leaves through a name entry scene
 * pushed on top, with this screen kept below it.
 */
#include "screens/scene_key_config.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/menu_input.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/shift_jis.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"
#include "script/bind/call.h"
#include "script/script.h"

namespace {

// Item ids.
constexpr int32_t kItemRank = 0;
constexpr int32_t kItemVolumeSE = 1;
constexpr int32_t kItemVolumeBGM = 2;
constexpr int32_t kItemWait = 3;
constexpr int32_t kItemShowFps = 6;
constexpr int32_t kItemScoreName = 7;
constexpr int32_t kItemPad = 8;
// Action item ids 13 to 19 map to binding index id - 13 (0 to 6), in the same order as
// kActionLabels and the script globals Button1..Button7 and KB1..KB7.
constexpr int32_t kItemFirstAction = 13;  // controller button id - 13
constexpr int32_t kItemLastAction = 19;
// Shared by all three separator rows; they are disabled, and Change ignores them.
constexpr int32_t kItemRule = 20;
constexpr int32_t kItemQuit = 21;

// Row positions in the list the constructor builds: 0 to 7 are settings, 8 and 9 the separator and
// heading, 10 the pad, 11 to 17 the actions, 18 a separator and 19 QUIT, 20 rows in all.
constexpr int32_t kFirstActionRow = 11;
constexpr int32_t kLastActionRow = 17;
constexpr int32_t kRows = 20;

constexpr int32_t kPadButtons = 32;
constexpr int32_t kPushed = 2;  // a joystick button's state in the frame it goes down
// Keys never taken as bindings: Escape, the Alt keys and the arrows.
constexpr int32_t kUnboundKeys[] = {Selene::KEY_ESCAPE, Selene::KEY_LMENU, Selene::KEY_RMENU,
                                    Selene::KEY_UP,     Selene::KEY_DOWN,  Selene::KEY_LEFT,
                                    Selene::KEY_RIGHT};

// Held-button repeat is set on the controller while this screen is open and turned off again in
// Quit.
constexpr int32_t kRepeatDelay = 20, kRepeatInterval = 2;

constexpr int32_t kPriority = 16;
constexpr float kTop = 40.0f;

bool IsAction(int32_t id) { return id >= kItemFirstAction && id <= kItemLastAction; }

Selene::ColorF White() { return Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f}; }
Selene::ColorF Grey() { return Selene::ColorF{0.3f, 0.3f, 0.3f, 1.0f}; }

// Up to five help lines per item id.
struct Help {
  int32_t id;
  // Entries not listed in an initializer are null, and RenderHelp skips them like empty strings.
  const char* lines[5];
};
constexpr Help kHelp[] = {
    {kItemRank,
     {"ゲームのむずかしさ。", "ＭＩＬＤにすると敵のこうげきが", "なんとなくおだやかに。"}},
    {kItemVolumeSE, {"こうかおんのおんりょう。", "方向ボタン←→でせってい。", "０～１００"}},
    {kItemVolumeBGM, {"ＢＧＭのおんりょう。", "方向ボタン←→でせってい。", "０～１００"}},
    {kItemWait,
     {"いとてきにしょりおちをかける。", "ものがいっぱいあるとスローに。", "ＯＦＦをすいしょう。"}},
    {4, {"すいちょくどうきのきりかえ。", "次回きどうじからゆうこう。"}},
    {5,
     {"てきだんにエフェクトをつける。", "ＯＮにすると、てきのだんまくが",
      "キラキラする。おもいかも。"}},
    {kItemShowFps,
     {"ＦＰＳ表示のきりかえ。", "ＯＮにすると、がめんの右下に", "ＦＰＳを表示する。"}},
    {kItemScoreName,
     {"スコアネームのせってい。", "ランキングやリプレイに", "きろくされる。", "",
      "※べつがめんにいどうします。"}},
    {kItemPad, {"どのコントローラをつかうか。", "０～１５"}},
    {13,
     {"コントローラ／キーせってい。", "ボタン／キーをおしてね。", "メニューなどでけっていする。"}},
    {14,
     {"コントローラ／キーせってい。", "ボタン／キーをおしてね。",
      "メニューなどでキャンセルする。"}},
    {15,
     {"コントローラ／キーせってい。", "ボタン／キーをおしてね。", "ゲームをいちじていしする。"}},
    {16,
     {"コントローラ／キーせってい。", "ボタン／キーをおしてね。", "ショットやレーザーをうつ。"}},
    {17, {"コントローラ／キーせってい。", "ボタン／キーをおしてね。", "ボムをうつ。"}},
    {18, {"コントローラ／キーせってい。", "ボタン／キーをおしてね。", "ぶそうをへんこうする。"}},
    {19,
     {"コントローラ／キーせってい。", "ボタン／キーをおしてね。", "いどうそくどをへんかさせる。"}},
    {kItemQuit, {"ほぞんしてタイトルがめんへ。"}},
};

// The labels of the seven controller-button rows, buttons 0..6.
constexpr const char* kActionLabels[] = {
    "けってい",         "きゃんせる",         "ぽーず", "しょっと・れーざー", "ぼむ",
    "おぷしょんそうさ", "いどうそくどへんか",
};

std::string Format(const char* format, int32_t value) {
  char text[32];
  // The buffer holds 31 characters; the formats used here are %3d and %2d.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Assigns the scripts' global `name`; a failing assignment has been reported
// by the script host and is left at that.
void SetScriptGlobal(const std::string& name, int32_t value) {
  lua_State* L = script::Script::Instance().state();
  if (L == nullptr) return;
  lua_pushinteger(L, value);
  try {
    script::bind::SetGlobal(L, name.c_str());
  } catch (const script::Error&) {
  }
}

// The handle through which the scripts' PadId is assigned.
void PadIdGlobal(int32_t padId) { SetScriptGlobal("PadId", padId); }

}  // namespace

SceneKeyConfig::SceneKeyConfig() : Scene(SCENE_KEYCONFIG) {
  Game& game = Game::Instance();
  const GameSettings& s = game.settings;
  mild = s.mild;
  volumeSE = s.volumeSE;
  volumeBGM = s.volumeBGM;
  // Flags are normalized to 0 or 1, the only values Change writes and the values Render tests
  // against zero.
  wait = s.wait != 0 ? 1 : 0;
  vsync = s.vsync != 0 ? 1 : 0;
  effect = s.effect != 0 ? 1 : 0;
  showFps = s.showFps != 0 ? 1 : 0;
  Input& input = *game.input;
  padId = input.padId;

  const std::string rule = "------------------------";
  std::vector<MenuItem> items{
      {kItemRank, "RANK", mild},
      {kItemVolumeSE, "VOLUME - SE", volumeSE},
      {kItemVolumeBGM, "VOLUME - BGM", volumeBGM},
      {kItemWait, "WAIT", wait},
      {4, "VSYNC", vsync},
      {5, "EFFECT", effect},
      {kItemShowFps, "SHOW FPS", showFps},
      {kItemScoreName, "SCORE NAME"},
      {kItemRule, rule},
      {kItemRule, ToShiftJis("    # にゅうりょくせってい #")},
      {kItemPad, ToShiftJis("こんとろーらＩＤ"), padId},
  };
  // Builds seven action rows, b from 0 to 6, each holding the pad button as value and the key as
  // value2.
  for (int32_t b = 0; b <= kItemLastAction - kItemFirstAction; ++b) {
    items.emplace_back(kItemFirstAction + b, ToShiftJis(kActionLabels[b]), input.padBindings[b]);
    items.back().value2 = input.keyBindings[b];
  }
  items.emplace_back(kItemRule, rule);
  items.emplace_back(kItemQuit, "QUIT");
  // Only the separator rows are disabled, and Render draws them grey.
  for (MenuItem& item : items) item.enabled = item.id != kItemRule;
  menu = std::make_shared<Menu>(std::move(items));
  menu->active = true;

  if (game.controller != nullptr) game.controller->SetRepeat(kRepeatDelay, kRepeatInterval);
}

void SceneKeyConfig::Update() {
  core->GetInputManager()->Update();
  if (!menu->active) return;
  Game& game = Game::Instance();
  Input& input = *game.input;
  // Everything below acts on the item under the cursor at the frame's start.
  MenuItem& item = menu->items[static_cast<size_t>(menu->cursor)];

  // Capture runs before the cursor moves, so a press lands on the action row highlighted when the
  // frame began. It runs only while `joystick` is set, which also gates the keyboard capture.
  if (joystick != nullptr && IsAction(item.id)) Capture(item);

  if (StepMenuCursor(*menu, input)) game.PlaySE(SOUND_CURSOR);

  if (input.IsPush(kButtonDecide)) {
    // Decide acts only on SCORE NAME and QUIT; on any other row it does nothing.
    if (item.id == kItemScoreName) {
      request = SCENE_NAMEENTRY;
      game.PlaySE(SOUND_ITEM);
    } else if (item.id == kItemQuit) {
      request = SCENE_END;
      // Deactivating the menu makes Update return at once until NextScene commits and pops.
      menu->active = false;
      game.PlaySE(SOUND_CURSOR);
    }
  }
  if (input.IsPush(kButtonLeft)) Change(item, false);
  if (input.IsPush(kButtonRight)) Change(item, true);
}

void SceneKeyConfig::Capture(MenuItem& item) const {
  Game& game = Game::Instance();
  for (int32_t button = 0; button < kPadButtons; ++button) {
    // Only a button in its pushed frame counts, and the lowest-numbered one wins, so holding a
    // button does not rebind it again.
    if (joystick->GetButton(button) != kPushed) continue;
    item.value = button;
    game.PlaySE(SOUND_ITEM);
    break;
  }
  if (keyboard == nullptr) return;
  // Drains the whole key buffer each frame. Every accepted key overwrites value2 and plays the
  // sound, so the last one wins.
  for (int32_t key = keyboard->GetKeyBuffer(); key != 0; key = keyboard->GetKeyBuffer()) {
    if (std::find(std::begin(kUnboundKeys), std::end(kUnboundKeys), key) !=
        std::end(kUnboundKeys)) {
      continue;
    }
    item.value2 = key;
    game.PlaySE(SOUND_ITEM);
  }
}

void SceneKeyConfig::Change(MenuItem& item, bool right) {
  int32_t* field = nullptr;
  switch (item.id) {
    case kItemRank: field = &mild; break;
    case kItemVolumeSE: field = &volumeSE; break;
    case kItemVolumeBGM: field = &volumeBGM; break;
    case kItemWait: field = &wait; break;
    case 4: field = &vsync; break;
    case 5: field = &effect; break;
    case kItemShowFps: field = &showFps; break;
    case kItemPad: field = &padId; break;
    // SCORE NAME, the separators, the actions and QUIT have no value to step.
    default: return;
  }
  if (item.id == kItemVolumeSE || item.id == kItemVolumeBGM) {
    *field = std::clamp(*field + (right ? 1 : -1), 0, 100);
  } else if (item.id == kItemPad) {
    // Wraps at both ends; with no joystick the range is empty and nothing changes.
    const int32_t count = Game::Instance().JoystickCount();
    // The double modulo keeps negatives in range. With 4 joysticks, left from 0 gives ((-1 % 4) +
    // 4) % 4 = 3.
    if (count > 0) *field = ((*field + (right ? 1 : -1)) % count + count) % count;
  } else {
    // The flags: left is 1 (MILD, ON), right 0 (NORMAL, OFF).
    *field = right ? 0 : 1;
  }
  // Mirrored into the item so the row shows the new value; the scene field is what Quit commits.
  item.value = *field;
}

void SceneKeyConfig::PostUpdate() { ++frame; }

void SceneKeyConfig::Render() {
  SpriteText& text = *Game::Instance().spriteText;
  text.size = 1.0f;
  const int32_t h = text.height;
  const float L = static_cast<float>(h + 1);
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kPriority,
                           Selene::ColorF{0.0f, 0.0f, 0.0f, 0.75f}, Selene::AB_BLEND);
  text.size = 2.0f;
  text.Render("CONFIGURATION", 20.0f, 8.0f, White());
  text.size = 1.0f;
  // Grey panel behind the kRows menu rows, kRows * L + 4 pixels tall.
  spriteRenderer->FillRect(Selene::RectF{24.0f, 38.0f, 152.0f, kRows * L - 1.0f + 5.0f}, kPriority,
                           Selene::ColorF{0.2f, 0.2f, 0.2f, 1.0f}, Selene::AB_BLEND);
  // Darker column at x 177 beside the action rows, from row 11 down, behind the key names.
  spriteRenderer->FillRect(
      Selene::RectF{177.0f, kFirstActionRow * L + kTop - 2.0f, 56.0f, 8.0f * h + 3.0f}, kPriority,
      Selene::ColorF{0.12f, 0.12f, 0.12f, 1.0f}, Selene::AB_BLEND);
  const int32_t count = static_cast<int32_t>(menu->items.size());
  for (int32_t row = 0; row < count; ++row) RenderRow(row, kTop + static_cast<float>(row) * L);
  RenderHelp(menu->items[static_cast<size_t>(menu->cursor)].id);
}

void SceneKeyConfig::RenderRow(int32_t row, float y) const {
  Game& game = Game::Instance();
  SpriteText& text = *game.spriteText;
  const float L = static_cast<float>(text.height + 1);
  if (row == menu->cursor) {
    // Toggles between 0.4 and 0.7 every 2 frames; action rows also get a blue bar over the key
    // column.
    const float a = 0.4f + 0.3f * static_cast<float>((frame / 2) % 2);
    spriteRenderer->FillRect(Selene::RectF{26.0f, y, 148.0f, L}, kPriority,
                             Selene::ColorF{0.8f, 0.0f, 0.0f, a}, Selene::AB_BLEND);
    if (row >= kFirstActionRow && row <= kLastActionRow) {
      spriteRenderer->FillRect(Selene::RectF{179.0f, y, 52.0f, L}, kPriority,
                               Selene::ColorF{0.0f, 0.35f, 0.85f, a}, Selene::AB_BLEND);
    }
  }
  const MenuItem& item = menu->items[static_cast<size_t>(row)];
  text.RenderP(item.text, 28.0f, y, item.enabled ? White() : Grey());
  // Ids above 19, the separators and QUIT, have only a label.
  if (item.id > kItemLastAction) return;

  const float blink = static_cast<float>((frame / 4) % 2);
  // The value text flickers between two greens every 4 frames.
  const float g = 0.65f - 0.1f * blink;
  const Selene::ColorF color = item.enabled ? Selene::ColorF{g, 1.0f, g, 1.0f} : Grey();
  switch (item.id) {
    case kItemRank: text.Render(item.value != 0 ? "  MILD" : "NORMAL", 136.0f, y, color); return;
    case kItemVolumeSE:
    case kItemVolumeBGM:
    case kItemPad: text.Render(Format("%3d", item.value), 154.0f, y, color); return;
    case kItemScoreName: {
      const std::string name = game.GetPlayerName();
      // Right-aligned to end at x 172 at 6 pixels per byte; for example, a 4-byte name starts at x
      // 148.
      text.Render(name, 172.0f - 6.0f * static_cast<float>(name.size()), y, color);
      return;
    }
    default: break;
  }
  // What is left are the WAIT, VSYNC, EFFECT and SHOW FPS flags.
  if (!IsAction(item.id)) {
    text.Render(item.value != 0 ? " ON" : "OFF", 154.0f, y, color);
    return;
  }
  text.RenderP(ToShiftJis("ぼたん") + Format("%2d", item.value), 136.0f, y, color);
  char key[64];
  // %-4s pads the key name to at least four characters so the column keeps its width.
  std::snprintf(key, sizeof key, "%s%-4s", ToShiftJis(" キー ").c_str(), KeyName(item.value2));
  text.RenderP(key, 179.0f, y, Selene::ColorF{0.35f, 0.75f - 0.04f * blink, 1.0f, 1.0f});
}

void SceneKeyConfig::RenderHelp(int32_t id) const {
  SpriteText& text = *Game::Instance().spriteText;
  const float L = static_cast<float>(text.height + 1);
  for (const Help& help : kHelp) {
    if (help.id != id) continue;
    // Help line k sits at menu row k's height, starting one row below the top, in a column at x
    // 188.
    for (int32_t k = 1; k <= 5; ++k) {
      const char* line = help.lines[k - 1];
      if (line == nullptr || *line == '\0') continue;
      text.RenderP(ToShiftJis(line), 188.0f, kTop + static_cast<float>(k) * L, White());
    }
    return;
  }
}

void SceneKeyConfig::NextScene() {
  const Scenes r = request;
  if (r == SCENE_NONAME) return;
  request = SCENE_NONAME;
  if (r == SCENE_NAMEENTRY) {
    // The name entry is pushed over this screen, which stays open below it with its menu active.
    if (std::shared_ptr<Scene> entry = MakeScene(SCENE_NAMEENTRY)) {
      Game::Instance().sceneList->Push(std::move(entry));
    }
    return;
  }
  if (r == SCENE_END) Quit();
}

void SceneKeyConfig::Quit() {
  Game& game = Game::Instance();
  // savedMild is set too, because leaving a run copies savedMild back into the settings.
  game.settings.mild = mild;
  game.savedMild = mild;
  game.SetVolumeSE(volumeSE);
  game.settings.volumeBGM = volumeBGM;
  game.settings.wait = wait;
  game.settings.vsync = vsync;
  game.settings.effect = effect;
  game.settings.showFps = showFps;
  // Turns off the repeat the constructor set, before the settings are saved.
  if (game.controller != nullptr) game.controller->SetRepeat(0, 0);
  game.SaveConfig();

  // Bindings are applied to the controller and the input's tables before they are saved and the
  // devices are reloaded from that configuration.
  ApplyBindings();
  Input& input = *game.input;
  input.SaveKeyConfig(game.keyConfigRefused);
  game.RefreshInputDevices();
  input.LoadConfig(game.controller, game.JoystickCount());
  core->GetInputManager()->Update();
  // This screen is destroyed by the pop: nothing of it is touched afterwards.
  game.sceneList->Pop();
}

void SceneKeyConfig::ApplyBindings() {
  Input& input = *Game::Instance().input;
  Selene::IController* controller = input.controller;
  for (const MenuItem& item : menu->items) {
    if (!IsAction(item.id)) continue;
    const int32_t button = item.id - kItemFirstAction;
    const std::string index = std::to_string(button + 1);
    SetScriptGlobal("Button" + index, item.value);
    // The old binding is read and unbound before the array is overwritten; reversing these lines
    // would unbind the new value and leave the old one bound.
    if (controller != nullptr) controller->UnbindPad(button, input.padBindings[button]);
    input.padBindings[button] = item.value;
    if (controller != nullptr) controller->BindPad(button, item.value);
    SetScriptGlobal("KB" + index, item.value2);
    if (controller != nullptr) controller->UnbindKey(button, input.keyBindings[button]);
    input.keyBindings[button] = item.value2;
    if (controller != nullptr) controller->BindKey(button, item.value2);
  }
  // The pad id is committed after the loop and also passed to the scripts.
  input.padId = padId;
  PadIdGlobal(padId);
}
