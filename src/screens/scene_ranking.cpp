/*
 * Shows the score ranking. Update moves a wrapping tab between NORMAL, MILD and, once the extra
 * game is unlocked, EX, and any decide or cancel asks for the title. Render reads
 * game.rankingTables at the shown tab and always draws ten rows, with grey placeholders where the
 * table is short or a score is 0. NextScene replaces this screen by a new title.
 */
#include "screens/scene_ranking.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "core/buttons.h"
#include "core/format.h"
#include "core/game.h"
#include "core/input.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"

namespace {

constexpr int32_t kPlaces = 10;

// The tab line: the selected tab's text and the others', drawn over each
// other so that their spaces interleave.
struct TabLine {
  const char* selected;
  const char* others;
};
// Each selected string is padded with spaces so its bracketed name falls in a gap of the others
// line. For example, "        <MILD>" fills columns 8 to 13, between NORMAL and EX.
constexpr TabLine kTabsWithExtra[] = {
    {"<NORMAL>", "         MILD  EX"},
    {"        <MILD>", " NORMAL        EX"},
    {"              <EX>", " NORMAL  MILD"},
};
constexpr TabLine kTabsWithoutExtra[] = {
    {"<NORMAL>", "         MILD"},
    {"        <MILD>", " NORMAL"},
};

constexpr Selene::ColorF kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Selene::ColorF kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Selene::ColorF kPlaceholderGrey{0.8f, 0.8f, 0.8f, 1.0f};

// The highest tab: EX only once the extra game is unlocked.
int32_t LastTab(const Game& game) { return game.settings.extra != 0 ? 2 : 1; }

Selene::ColorF RowColor(int32_t place, int32_t frame) {
  switch (place) {
    case 0:
      // First place flashes between pale and full red every 4 frames. Second is yellow, third
      // green, and the rest white.
      return (frame / 4) % 2 == 0 ? Selene::ColorF{1.0f, 0.8f, 0.8f, 1.0f}
                                  : Selene::ColorF{1.0f, 0.2f, 0.2f, 1.0f};
    case 1: return Selene::ColorF{1.0f, 0.9f, 0.2f, 1.0f};
    case 2: return Selene::ColorF{0.2f, 0.95f, 0.2f, 1.0f};
    default: return kWhite;
  }
}

}  // namespace

SceneRanking::SceneRanking() : Scene(SCENE_RANKING) {}

void SceneRanking::Update() {
  core->GetInputManager()->Update();
  Game& game = Game::Instance();
  Input& input = *game.input;
  const int32_t last = LastTab(game);
  if (input.IsPush(kButtonDecide) || input.IsPush(kButtonCancel)) {
    request = SCENE_TITLE;
    game.PlaySE(SOUND_CURSOR);
  }
  if (input.IsPush(kButtonLeft)) {
    // Left from NORMAL goes to the last tab and right past the last tab goes to NORMAL. A tab
    // above `last` also resets to 0.
    tab = tab <= 0 ? last : tab - 1;
    game.PlaySE(SOUND_CURSOR);
  } else if (input.IsPush(kButtonRight)) {
    tab = tab >= last ? 0 : tab + 1;
    game.PlaySE(SOUND_CURSOR);
  }
}

void SceneRanking::Render() {
  Game& game = Game::Instance();
  SpriteText& text = *game.spriteText;
  text.size = 2.0f;
  text.Render("SCORE RANKING.", 14.0f, 8.0f, kWhite);
  text.size = 1.0f;

  const bool extra = game.settings.extra != 0;
  // Clamped so the index stays inside whichever tab table is used, even when `tab` is above the
  // current last tab.
  const int32_t shown = std::clamp(tab, 0, LastTab(game));
  const TabLine& tabs = extra ? kTabsWithExtra[shown] : kTabsWithoutExtra[shown];
  const float tabX = extra ? 198.0f : 216.0f;
  const float w = 1.0f - 0.3f * static_cast<float>((frame / 3) % 2);
  text.Render(tabs.selected, tabX, 16.0f, Selene::ColorF{w, w, w, 1.0f});
  text.Render(tabs.others, tabX, 16.0f, kGrey);

  text.Render("        NAME       SCORE    CHR   AREA     DATE", 10.0f, 40.0f, kWhite);

  const std::vector<HiscoreEntry>& table = game.rankingTables[shown];
  for (int32_t i = 0; i < kPlaces; ++i) {
    const float y = 56.0f + 16.0f * static_cast<float>(i);
    const HiscoreEntry* entry = i < static_cast<int32_t>(table.size()) ? &table[i] : nullptr;
    const std::string row = RankingRowText(i, entry);
    if (entry == nullptr || entry->score == 0) {
      text.Render(row, 10.0f, y, kPlaceholderGrey);
      continue;
    }
    text.Render(row, 10.0f, y, RowColor(i, frame));
    const bool typeA = entry->playerType == 0;
    // The padding lays the type letter over the row's own text, under the CHR heading, in red for
    // A and blue for B.
    text.Render(
        typeA ? "                             A" : "                             B", 10.0f, y,
        typeA ? Selene::ColorF{1.0f, 0.0f, 0.0f, 1.0f} : Selene::ColorF{0.2f, 0.5f, 1.0f, 1.0f});
  }
}

void SceneRanking::NextScene() {
  if (request != SCENE_TITLE) return;
  request = SCENE_NONAME;
  // The list is reached through the game, so the push after the pop touches no member of this
  // scene.
  SceneList& scenes = *Game::Instance().sceneList;
  // This scene is destroyed by the pop: nothing of it is touched after.
  scenes.Pop();
  PushNewScene(scenes, SCENE_TITLE);
}
