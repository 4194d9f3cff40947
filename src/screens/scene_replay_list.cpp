/*
 * Runs the replay list screen. It collects the replay file names once, then builds one page at a
 * time: every file on the page is loaded to get its header and becomes a menu item, and the
 * separator and QUIT items follow. Update moves the cursor, changes the page, and turns a decide
 * into a request. NextScene carries out that request: it either loads the chosen file into the
 * game's replay data and swaps this screen for the stage scene, or pops for a new title. Render
 * pairs item r with row r, so both vectors must be built in the same order.
 */
#include "screens/scene_replay_list.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>

#include "actors/player_select.h"
#include "core/buttons.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "core/input.h"
#include "core/menu_input.h"
#include "core/replay.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"
#include "platform/files.h"
#include "stage/scene_stage.h"

namespace {

constexpr const char* kReplayDir = "replay";
constexpr const char* kReplayPrefix = "replay_";
// Must equal the length of kReplayPrefix; only that many leading characters are compared.
constexpr size_t kReplayPrefixLength = 7;
constexpr const char* kSeparatorText = "-------------------------------------------";

constexpr int32_t kRepeatFirst = 20, kRepeatInterval = 2;
constexpr int32_t kStageFirst = 0, kStageExtra = 6;
// Header result states that mark an EX run; either one starts the replay at kStageExtra with MILD
// forced off.
constexpr int32_t kResultEx = 17, kResultExAll = 18;

constexpr Selene::ColorF kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Selene::ColorF kTypeARed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Selene::ColorF kTypeBBlue{0.2f, 0.5f, 1.0f, 1.0f};

}  // namespace

// Always joins with kReplayDir, whatever directory ListReplayFiles was given, so the two must name
// the same directory.
std::string MakeReplayPath(const std::string& fileName) {
  return std::string(kReplayDir) + "/" + fileName;
}

std::vector<std::string> ListReplayFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (std::string& name : platform::ListFiles(dir + "/*")) {
    if (name.size() >= kReplayPrefixLength &&
        strncasecmp(name.c_str(), kReplayPrefix, kReplayPrefixLength) == 0) {
      names.push_back(std::move(name));
    }
  }
  // Plain std::string order compares bytes, so case matters: "REPLAY_b" sorts before "replay_a"
  // because uppercase letters come first in ASCII.
  std::sort(names.begin(), names.end());
  return names;
}

SceneSelectReplay::SceneSelectReplay() : Scene(SCENE_SELECTREPLAY) {
  fileNames = ListReplayFiles(kReplayDir);
  // An empty list still has one page, so LoadPage(0) shows only the separator and QUIT; 16 files
  // give (15)/16+1 = 1 page, 17 give 16/16+1 = 2.
  pageCount = fileNames.empty()
                  ? 1
                  : (static_cast<int32_t>(fileNames.size()) - 1) / kReplayListPageRows + 1;
  // With no controller the repeat is left unset.
  if (Selene::IController* controller = Game::Instance().controller) {
    controller->SetRepeat(kRepeatFirst, kRepeatInterval);
  }
  LoadPage(0);
}

// p is not checked here; Update clamps it to [0, pageCount) and NextScene passes the current page.
// Each call builds a fresh Menu, dropping the old one.
void SceneSelectReplay::LoadPage(int32_t p) {
  page = p;
  rows.clear();
  std::vector<MenuItem> items;
  Replay replay;
  // Page 2 covers indices 32 to 47, or up to the end of the list if that comes first.
  const size_t first = static_cast<size_t>(p) * kReplayListPageRows;
  for (size_t k = first; k < fileNames.size() && k < first + kReplayListPageRows; ++k) {
    ReplayRow row;
    std::string reason;
    // The reason text is dropped here; a failed load leaves the row unloaded, with its default
    // header.
    row.loaded = replay.Load(MakeReplayPath(fileNames[k]), &reason);
    if (row.loaded) row.header = replay.header;
    // Id 0 marks a replay row; its text is the bare file name, which Update turns back into a
    // path.
    MenuItem item(0, fileNames[k]);
    item.enabled = ReplayRowPlayable(row);
    items.push_back(std::move(item));
    rows.push_back(row);
  }
  // Disabled and with an id that is neither 0 nor the quit id, so a decide on it matches no branch
  // in Update.
  MenuItem separator(kReplayListSeparatorId, kSeparatorText);
  separator.enabled = false;
  items.push_back(std::move(separator));
  items.emplace_back(kReplayListQuitId, "QUIT");
  menu = std::make_shared<Menu>(std::move(items));
  menu->active = true;
}

void SceneSelectReplay::Update() {
  core->GetInputManager()->Update();
  if (!menu->active) return;
  Game& game = Game::Instance();
  Input& input = *game.input;
  // Copied by value before the cursor step and any page change, so a decide acts on the item that
  // was under the cursor when the frame began.
  const MenuItem noted = menu->items[static_cast<size_t>(menu->cursor)];

  if (StepMenuCursor(*menu, input)) game.PlaySE(SOUND_CURSOR);

  bool pageChanged = false;
  // On the first or last page the clamp reloads the same page. That still counts as a change: it
  // plays the sound, resets the cursor and swallows a decide.
  if (input.IsPush(kButtonLeft)) {
    LoadPage(std::max(page - 1, 0));
    pageChanged = true;
  } else if (input.IsPush(kButtonRight)) {
    LoadPage(std::min(page + 1, pageCount - 1));
    pageChanged = true;
  }
  if (pageChanged) game.PlaySE(SOUND_CURSOR);

  // The noted item belongs to the menu a page change replaced.
  if (pageChanged || !input.IsPush(kButtonDecide)) return;
  // A damaged or too-old row is disabled, so a decide on it does nothing and plays no sound.
  if (noted.id == 0 && noted.enabled && !noted.text.empty()) {
    selectedPath = MakeReplayPath(noted.text);
    request = SCENE_REPLAY;
    menu->active = false;
    game.PlaySE(SOUND_ITEM);
  } else if (noted.id == kReplayListQuitId) {
    request = SCENE_TITLE;
    menu->active = false;
    game.PlaySE(SOUND_CURSOR);
  }
}

void SceneSelectReplay::Render() {
  Game& game = Game::Instance();
  SpriteText& text = *game.spriteText;
  const int32_t h = text.height;
  const int32_t n = static_cast<int32_t>(menu->items.size());

  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, PRIORITY_DEFAULT,
                           Selene::ColorF{0.0f, 0.0f, 0.0f, 0.75f}, Selene::AB_BLEND);
  text.size = 2.0f;
  text.Render("REPLAY LIST", 20.0f, 8.0f, kWhite);
  text.size = 1.0f;

  // The panel height follows the row pitch h+1; with h = 8 and 18 items it is 18·9−1+4 = 165.
  spriteRenderer->FillRect(
      Selene::RectF{24.0f, 46.0f, 266.0f, static_cast<float>(n * (h + 1) - 1 + 4)},
      PRIORITY_DEFAULT, Selene::ColorF{0.2f, 0.2f, 0.2f, 1.0f}, Selene::AB_BLEND);

  char pageText[48];
  // Right-aligned at x 286, at 6 units per character: "< PAGE 1/2 >" has 12 characters, so x =
  // 286−72 = 214.
  const int length = std::snprintf(pageText, sizeof pageText, "< PAGE %d/%d >",
                                   static_cast<int>(page + 1), static_cast<int>(pageCount));
  text.Render(pageText, static_cast<float>(286 - 6 * length), 16.0f, kWhite);
  text.Render("  NAME       SCORE    CHR   AREA     DATE", 28.0f, static_cast<float>(45 - h - 1),
              kWhite);

  for (int32_t r = 0; r < n; ++r) {
    const MenuItem& item = menu->items[static_cast<size_t>(r)];
    const float y = static_cast<float>(48 + r * (h + 1));
    if (r == menu->cursor) {
      // Alternates every 2 frames, giving a highlight alpha of 0.4 or 0.7.
      const float blink = static_cast<float>((frame / 2) % 2);
      spriteRenderer->FillRect(
          Selene::RectF{26.0f, y, 262.0f, static_cast<float>(h + 1)}, PRIORITY_DEFAULT,
          Selene::ColorF{0.8f, 0.0f, 0.0f, 0.4f + 0.3f * blink}, Selene::AB_BLEND);
    }
    const Selene::ColorF color{1.0f, 1.0f, 1.0f, item.enabled ? 1.0f : 0.5f};
    if (item.id != 0 || r >= static_cast<int32_t>(rows.size())) {
      text.Render(item.text, 28.0f, y, color);
      continue;
    }
    const ReplayRow& row = rows[static_cast<size_t>(r)];
    text.Render(ReplayRowText(row), 28.0f, y, color);
    if (!row.loaded) continue;
    // The type letter is drawn again in colour over the white row text. The leading spaces place
    // it at column 23; playerType 0 shows A, any other value B.
    const bool typeA = row.header.playerType == 0;
    const Selene::ColorF typeColor = typeA ? kTypeARed : kTypeBBlue;
    text.Render(typeA ? "                       A" : "                       B", 28.0f, y,
                typeColor);
    if (row.header.mild == 1) text.RenderFont4("-", 172.0f, y, typeColor);
  }
}

void SceneSelectReplay::NextScene() {
  Game& game = Game::Instance();
  SceneList& scenes = *game.sceneList;
  if (request == SCENE_TITLE) {
    request = SCENE_NONAME;
    if (game.controller != nullptr) game.controller->SetRepeat(0, 0);
    // This scene is destroyed by the pop: nothing of it is touched after.
    scenes.Pop();
    PushNewScene(scenes, SCENE_TITLE);
    return;
  }
  if (request != SCENE_REPLAY) return;
  request = SCENE_NONAME;
  // The file is loaded again into the game's shared replay data rather than reused from the page's
  // header, so a file changed since LoadPage is caught here.
  Replay& replay = *game.replayData;
  std::string reason;
  if (!replay.Load(selectedPath, &reason)) {
    // The file changed since the page was read: show it as it is now.
    std::printf("cannot play %s: %s\n", selectedPath.c_str(), reason.c_str());
    // The rebuilt menu is active again and the request is already cleared, so Update resumes
    // browsing.
    LoadPage(page);
    return;
  }
  if (game.controller != nullptr) game.controller->SetRepeat(0, 0);
  const ReplayHeader& header = replay.header;
  SelectPlayer(game, header.playerType);
  game.savedMild = game.settings.mild;
  // The player's own setting is kept in savedMild; any nonzero header value becomes 1.
  game.settings.mild = header.mild != 0 ? 1 : 0;
  int32_t stage = kStageFirst;
  if (header.resultState == kResultEx || header.resultState == kResultExAll) {
    game.settings.mild = 0;
    stage = kStageExtra;
  }
  game.ClearRunCounters();
  const std::string path = selectedPath;
  // This scene is destroyed by the pop: only the copy of its path is used after.
  scenes.Pop();
  scenes.Push(std::make_shared<SceneActorsTest1>(stage, true, false, path.c_str(), nullptr));
}
