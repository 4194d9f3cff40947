/*
 * Feeds the generator, the game's scroll and scoring fields, the player, every actor of seven
 * lists and the scene's stage counters into one FNV-1a value. The order of the Add calls is part
 * of the result, so both runs being compared must hash in the same order.
 */
#include "stage/state_hash.h"

#include "actors/player.h"
#include "core/fnv1a.h"
#include "core/game.h"
#include "platform/random.h"
#include "stage/scene_stage.h"

uint64_t StageStateHash(const Game& game, const SceneActorsTest1& scene) {
  Fnv1a h;
  h.Add(platform::RandomState());
  h.Add(platform::RandomDrawCount());
  for (float f : {game.scrollX, game.scrollY, game.scrollSpeed, game.scrollAngle}) h.Add(f);
  for (int32_t v : {game.ratio, game.ratioBoost, game.point, game.rank, game.quake}) h.Add(v);
  for (float f : {game.bgcolor.r, game.bgcolor.g, game.bgcolor.b, game.bgcolor.a}) h.Add(f);
  // With no player, its fields are left out rather than hashed as zeros.
  if (const Player* p = game.player.get()) {
    h.Add(p->x);
    h.Add(p->y);
    h.Add(p->isdead);
    for (int32_t v : {p->state, p->life, p->bomb, p->item, p->sitem, p->optionMode, p->continued,
                      p->secret, p->extendCount, p->resultstate}) {
      h.Add(v);
    }
    h.Add(p->score);
  }
  for (const ActorList* list : {game.enemyBulletList, game.enemyList, game.itemList,
                                game.effectList, game.shotList, game.optionList, game.bombList}) {
    // Each list's size goes in before its actors, so lists that split the same actors at a
    // different point hash differently.
    h.Add(list->size());
    for (const std::shared_ptr<Bullet>& a : *list) {
      h.Add(a->type);
      h.Add(a->animType);
      for (float f : {a->x, a->y, a->angle, a->speed}) h.Add(f);
      h.Add(a->frame);
      h.Add(a->flag);
      h.Add(a->isdead);
    }
  }
  h.Add(scene.frame);
  h.Add(scene.eventDelay);
  if (const StageEvent* events = game.stageEvents) {
    h.Add(events->frameAt());
    h.Add(events->positionAt());
  }
  h.Add(scene.skipEvents);
  h.Add(scene.clearArmed);
  h.Add(scene.stageClearTimer);
  return h.value();
}
