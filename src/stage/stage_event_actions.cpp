// What a due stage event does in the stage: spawns, scroll changes, the
// background colour, the music, captions, the face window and the snow.
#include <iterator>

#include "actors/actor_classes.h"
#include "actors/actor_pool.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "script/bind/lua_ref.h"
#include "script/script.h"
#include "stage/scene_stage.h"
#include "stage/stage_music.h"

namespace {

// A centred caption starts 6 pixels left of 128 for each byte of text, so a 10-byte text starts at
// 128 - 60 = 68; a double-byte glyph counts twice.
constexpr float kCaptionCentre = 128.0f;
constexpr float kCaptionGlyphWidth = 6.0f;

// Spawns an event's actor; its `vars` become the event's table when it has one.
void SpawnFromEvent(ActorList& list, const StageEventEntry& e) {
  std::shared_ptr<Bullet> a = SpawnBullet(list, e.actorType, e.anim, e.x, e.y, e.angle, e.speed);
  // vars is only replaced when the event carries a table; a nil args leaves whatever the spawned
  // actor already has.
  if (a != nullptr && e.args) a->vars = e.args;
}

// An effect without animation at the origin, whose script reads `flag`.
void SpawnControlEffect(ActorList& effects, BulletType type, float angle, float speed,
                        int32_t flag) {
  // Control effects spawn at (0, 0) with no animation; the event's value goes into angle or speed
  // and its count into flag.
  std::shared_ptr<Bullet> a = SpawnBullet(effects, type, ANIM_NONE, 0.0f, 0.0f, angle, speed);
  if (a != nullptr) a->flag = flag;
}

}  // namespace

void SceneActorsTest1::Execute(const StageEventEntry& e) {
  Game& game = Game::Instance();
  ActorList& effects = *game.effectList;
  switch (e.type) {
    case EVENT_ENEMY:
    case EVENT_ENEMY2:
    // ENEMY2 and EFFECT2 both spawn into the enemy list; only a timed EFFECT goes to the effect
    // list.
    case EVENT_EFFECT2: SpawnFromEvent(*game.enemyList, e); break;
    case EVENT_EFFECT: SpawnFromEvent(effects, e); break;
    case EVENT_SCROLLSPEED:
    case EVENT_SCROLLSPEED2:
      SpawnControlEffect(effects, BULLET_EFFECT_SCROLLSPEED, 0.0f, e.value, e.count);
      break;
    case EVENT_SCROLLANGLE:
    case EVENT_SCROLLANGLE2:
      SpawnControlEffect(effects, BULLET_EFFECT_SCROLLANGLE, e.value, 0.0f, e.count);
      break;
    case EVENT_BGCOLOR: game.bgcolor = e.colour; break;
    case EVENT_BGM:
      // In a demonstration BGM does nothing, so the current music keeps playing.
      if (!isDemoMode) StartMusic();
      break;
    case EVENT_TEXT: {
      const float x = e.align == 1
                          ? kCaptionCentre - kCaptionGlyphWidth * static_cast<float>(e.text.size())
                          : e.x;
      std::shared_ptr<Bullet> a =
          SpawnBullet(effects, BULLET_EFFECT_TEXT, ANIM_EFFECT_TEXT, x, e.y, 0.0f, 0.0f);
      if (a == nullptr) break;
      a->text = e.text;
      // Unlike SpawnFromEvent, this sets vars even when args is nil.
      a->vars = e.args;
      break;
    }
    case EVENT_BGFADEOUT:
      SpawnControlEffect(effects, BULLET_EFFECT_BGFADEOUT, 0.0f, 0.0f, e.count);
      break;
    case EVENT_BGFADEIN:
      SpawnControlEffect(effects, BULLET_EFFECT_BGFADEIN, 0.0f, 0.0f, e.count);
      break;
    case EVENT_FACE: face.SetFace(e.anim); break;
    case EVENT_FACESTR: face.SetLine(e.count, e.text.c_str()); break;
    case EVENT_SNOWNUM:
      // The snow numbers change only while a snow effect is tracked; otherwise the event is
      // consumed with no effect.
      if (snowEffect != nullptr) snowEffect->flakeCap = e.count;
      break;
    case EVENT_DSNOWNUM:
      if (snowEffect != nullptr) snowEffect->flakesPerWave = e.count;
      break;
    default: break;
  }
}

void SceneActorsTest1::StartMusic() {
  Game& game = Game::Instance();
  const std::shared_ptr<Scene> stage = game.sceneList->FindGameScene();
  // The start frame is taken from the game scene in the scene list when there is one, else from
  // this scene's own frame, and StageTrackOf chooses the track from it.
  game.bgmStartFrame = stage != nullptr ? stage->frame : frame;
  const StageTrack track = StageTrackOf(stageId, game.bgmStartFrame);
  // A negative stream means there is no track, and the music already playing is left alone.
  if (track.stream < 0) return;
  Selene::IStreamSound* music = game.GetBGM(track.stream);
  if (track.fadeIn) {
    // With fade-in the stream is set silent and a BGMFADE effect gets {stream, 300, 0, 100} as its
    // vars.
    if (music != nullptr) music->SetVolume(0.0f);
    std::shared_ptr<Bullet> fade =
        SpawnBullet(*game.effectList, BULLET_EFFECT_BGMFADE, ANIM_NONE, -32.0f, -32.0f, 0.0f, 0.0f);
    if (fade != nullptr) {
      const double args[] = {static_cast<double>(track.stream), 300.0, 0.0, 100.0};
      fade->vars = script::bind::NumberTable(script::Script::Instance().state(), args);
    }
  } else if (music != nullptr) {
    music->SetVolume(static_cast<float>(game.settings.volumeBGM));
  }
  // Every stream is stopped, the chosen one included, before Play is called on it.
  for (Selene::IStreamSound* s : game.bgms) {
    if (s != nullptr) s->Stop();
  }
  if (music != nullptr) music->Play(track.blocks, static_cast<int32_t>(std::size(track.blocks)));
}
