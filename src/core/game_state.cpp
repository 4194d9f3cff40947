// The Game members that act on the state shared with the stage scene and the
// scripts: the ratio cap, roofs, the choice of player, clearing the actors,
// continue credits, the MILD backup, per-stage counters and ranking scores.
#include <lua.hpp>

#include <algorithm>

#include "actors/actor_list.h"
#include "actors/player.h"
#include "core/game.h"
#include "script/bind/call.h"
#include "script/bind/convert.h"
#include "script/script.h"

namespace {

constexpr int32_t kRatioMax = 64;
constexpr int32_t kAchievementPointsTotal = 150;

// Drops every link to `gone` kept by the listed actors and the roofs, so that
// none outlives it.
void ForgetActor(Game& game, const Bullet* gone) {
  std::erase_if(game.roofs, [&](const Roof& r) { return r.owner == gone; });
  for (ActorList* list : {game.enemyBulletList, game.enemyList, game.itemList, game.effectList,
                          game.shotList, game.bombList, game.optionList}) {
    if (list == nullptr) continue;
    for (const std::shared_ptr<Bullet>& a : *list) {
      if (a == nullptr) continue;
      if (a->parent == gone) a->SetParent(nullptr);
      std::erase(a->children, gone);
      std::erase(a->hitters, gone);
    }
  }
}

}  // namespace

void Game::SetRatio(int32_t value) { ratio = std::min(value, kRatioMax); }

void Game::AddRoof(float x, float y, float w, float h, Bullet* owner) {
  if (owner == nullptr) return;
  roofs.push_back(Roof{x, y, w, h, owner});
}

bool Game::IsInRoof(const Bullet* actor) const {
  if (actor == nullptr || actor->animInfo.collisions.empty()) return false;
  const Selene::RectF& box = actor->animInfo.collisions.front();
  const float ax = actor->x + box.x;
  const float ay = actor->y + box.y;
  const float aLeft = ax - box.w / 2.0f;
  const float aRight = ax + box.w / 2.0f;
  const float aTop = ay - box.h / 2.0f;
  const float aBottom = ay + box.h / 2.0f;
  for (const Roof& roof : roofs) {
    if (roof.owner->isdead) continue;
    const float rx = roof.owner->x + roof.x;
    const float ry = roof.owner->y + roof.y;
    if (aLeft < rx + roof.w / 2.0f && aRight > rx - roof.w / 2.0f &&
        aTop < ry + roof.h / 2.0f && aBottom > ry - roof.h / 2.0f) {
      return true;
    }
  }
  return false;
}

void Game::RemoveDeadRoofs() {
  roofs.erase(std::remove_if(roofs.begin(), roofs.end(),
                             [](const Roof& r) { return r.owner->isdead; }),
              roofs.end());
}

void Game::SelectPlayer(int32_t flag) {
  if (player != nullptr) {
    player->Dead();
    ForgetActor(*this, player.get());
  }
  player.reset();
  if (flag != 0) {
    player = std::make_shared<PlayerOB>();
  } else {
    player = std::make_shared<PlayerOA>();
  }
  player->Reset();
  lua_State* L = script::Script::Instance().state();
  script::bind::Conv<std::shared_ptr<Player>>::Push(L, player);
  try {
    script::bind::SetGlobal(L, "player");
  } catch (const script::Error&) {
    // Reported by the script host; the game goes on with the new player.
  }
}

void Game::ClearActors() {
  scorePopups.clear();
  roofs.clear();
  for (ActorList* list :
       {enemyBulletList, enemyList, itemList, effectList, shotList, bombList, optionList}) {
    if (list != nullptr) ClearActorList(*list);
  }
}

int32_t Game::UpdateContinueCredits() {
  int32_t points = 0;
  if (achievements != nullptr) {
    for (const AchievementEntry& e : achievements->entries) {
      if (e.state != 0) points += e.points;
    }
  }
  const int32_t credits = points * 100 / kAchievementPointsTotal / 10;
  continueCredits = std::max(credits, 1);
  return credits;
}

void Game::RestoreMild() {
  if (exMildBackup == 1) settings.mild = 1;
  exMildBackup = -1;
}

void Game::ClearStageCounters() { std::fill(std::begin(stageMisses), std::end(stageMisses), 0); }

int64_t Game::GetRankingScore(int32_t table, int32_t index) const {
  if (table < 0 || table > 2 || index < 0) return 0;
  const std::vector<HiscoreEntry>& t = rankingTables[table];
  return static_cast<size_t>(index) < t.size() ? t[static_cast<size_t>(index)].score : 0;
}

void Game::InsertHiscoreForMode(const HiscoreEntry& entry) {
  InsertHiscore(settings.mild != 0 ? 1 : 0, entry);
}
