/*
 * Runs the player select over the title. Two preview players and two portrait animations are set
 * up once. Update reads the toggles until decide and asks for the game 30 frames later, while both
 * previews update every frame and only the chosen one is drawn. Render draws the frame, rows,
 * preview, portrait and description in the chosen type's colours, and after a decision a rising
 * black fade. NextScene drops both previews, then either pops back to the title or sets the
 * player, pops this screen and the title and pushes the stage for `kind`.
 */
#include "screens/scene_player_select.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/actor_pool.h"
#include "actors/let_go.h"
#include "actors/player.h"
#include "actors/player_select.h"
#include "core/buttons.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "core/input.h"
#include "core/registry.h"
#include "core/scene_list.h"
#include "core/shift_jis.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"
#include "stage/map_background.h"
#include "stage/scene_stage.h"

namespace {

constexpr int32_t kFadeFrames = 30;  // from the decision to the game
constexpr int32_t kPriorityFade = 17;

constexpr int32_t kAnimPortraitA = 90;
constexpr int32_t kAnimPortraitB = 91;
constexpr float kPreviewX = 245.0f, kPreviewY = 155.0f;
constexpr float kPortraitX = 245.0f, kPortraitY = 95.0f;

// The id StageOfKind returns for the extra stage, and the one NextScene checks before setting MILD
// aside.
constexpr int32_t kExtraStageId = 6;

const Selene::ColorF kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Selene::ColorF kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const Selene::ColorF kGrey{0.4f, 0.4f, 0.4f, 1.0f};

std::shared_ptr<Player> MakePreview(std::shared_ptr<Player> player) {
  player->Reset();
  player->x = kPreviewX;
  player->y = kPreviewY;
  player->SetState(Player::kStatePreview);  // also frame 0 and a white colour
  return player;
}

// The registered animation of `type`, or null: a portrait the scripts did not
// register is not drawn.
const AnimationInfo* FindPortrait(int32_t type) {
  const auto& all = AnimationSetting::Instance().all();
  const auto it = all.find(type);
  return it == all.end() ? nullptr : &it->second;
}

void Fill(Selene::ISpriteRenderer* renderer, float x, float y, float w, float h,
          const Selene::ColorF& color, int32_t priority = PRIORITY_DEFAULT) {
  renderer->FillRect(Selene::RectF{x, y, w, h}, priority, color, Selene::AB_BLEND);
}

// The two description lines of each type, in the font's Shift-JIS.
struct Description {
  std::string lines[2];
};
// `choice` is 0 or 1 here, because Update only toggles it modulo 2.
const Description& DescriptionOf(int32_t choice) {
  static const Description kTypes[2] = {
      {{ToShiftJis("オーソドックスなきたいせいのう。"),
        ToShiftJis("いどうそくどにすぐれるが、こうげきりょくにかける。")}},
      {{ToShiftJis("スピードがおそく、ショットせいのうにくせがあるが、"),
        ToShiftJis("こうげきりょく・こうげきはんいにすぐれる。")}},
  };
  return kTypes[choice];
}

}  // namespace

ScenePlayerSelect::ScenePlayerSelect(Scenes kind) : Scene(SCENE_PLAYERSELECT), kind(kind) {
  // Counted from 1, so that no decision is recorded at frame 0.
  frame = 1;
  previewA = MakePreview(std::make_shared<PlayerOA>());
  previewB = MakePreview(std::make_shared<PlayerOB>());
  portraitA = FindPortrait(kAnimPortraitA);
  portraitB = FindPortrait(kAnimPortraitB);
}

int32_t ScenePlayerSelect::StageOfKind(Scenes kind) {
  switch (kind) {
    case SCENE_ACTORSTEST1_STAGE2: return 1;
    case SCENE_ACTORSTEST1_STAGE3: return 2;
    case SCENE_ACTORSTEST1_STAGE0: return kTutorialStageId;
    case SCENE_ACTORSTEST1_STAGEEX: return kExtraStageId;
    // SCENE_ACTORSTEST1 itself falls here: the first stage is id 0.
    default: return 0;
  }
}

void ScenePlayerSelect::Update() {
  core->GetInputManager()->Update();
  Game& game = Game::Instance();
  if (decidedFrame == -1) {
    Input& input = *game.input;
    // Decide wins over a cancel pushed on the same frame. Once decidedFrame is set, neither is
    // read again.
    if (input.IsPush(kButtonDecide)) {
      game.PlaySE(SOUND_ITEM);
      decidedFrame = frame;
    } else if (input.IsPush(kButtonCancel)) {
      request = SCENE_TITLE;
      game.PlaySE(SOUND_CURSOR);
    }
    // Read on the frame of a decision too: the game starts with the toggled
    // type.
    if (input.IsPush(kButtonUp) || input.IsPush(kButtonDown)) {
      // Up and down pushed on the same frame still toggle only once.
      choice = (choice + 1) % 2;
      game.PlaySE(SOUND_CURSOR);
    }
  }
  // A decision at frame 10 asks for the game at frame 40.
  if (decidedFrame > 0 && frame - decidedFrame >= kFadeFrames) request = SCENE_ACTORSTEST1;
  // Both run, whichever is shown.
  previewA->Update();
  previewB->Update();
}

void ScenePlayerSelect::PostUpdate() {
  previewA->PostUpdate();
  previewB->PostUpdate();
  ++frame;
}

void ScenePlayerSelect::Render() {
  SpriteText& text = *Game::Instance().spriteText;
  Fill(spriteRenderer, 0.0f, 0.0f, 320.0f, 240.0f, Selene::ColorF{0.0f, 0.0f, 0.0f, 0.75f});
  text.size = 2.0f;
  text.Render("PLAYER SELECT.", 20.0f, 8.0f, kWhite);

  const Selene::ColorF frameColor =
      choice == 0 ? Selene::ColorF{1.0f, 0.0f, 0.0f, 1.0f} : Selene::ColorF{0.2f, 0.4f, 1.0f, 1.0f};
  Fill(spriteRenderer, 193.0f, 43.0f, 104.0f, 134.0f, frameColor);
  Fill(spriteRenderer, 195.0f, 45.0f, 100.0f, 130.0f, kBlack);

  RenderRows();
  text.size = 1.0f;
  (choice == 0 ? previewA : previewB)->Render();
  RenderPortrait();
  RenderDescription();

  if (decidedFrame >= 1) {
    // Full black only on the frame the game is asked for.
    float t = static_cast<float>(frame - decidedFrame);
    // Alpha is t / 30, so 15 frames after the decision the screen is half black. The cap holds
    // alpha at 29.99 / 30.
    if (t >= 29.999f) t = 29.99f;
    Fill(spriteRenderer, 0.0f, 0.0f, 320.0f, 240.0f,
         Selene::ColorF{0.0f, 0.0f, 0.0f, t / static_cast<float>(kFadeFrames)}, kPriorityFade);
  }
}

void ScenePlayerSelect::RenderRows() const {
  SpriteText& text = *Game::Instance().spriteText;
  // The chosen row's border alternates between red and white every 4 frames, and its label between
  // full and 0.6 brightness every 2. The other row stays grey.
  const float blink = static_cast<float>((frame / 4) % 2);
  const float shade = 1.0f - static_cast<float>((frame / 2) % 2) * 0.4f;
  const char* labels[2] = {"TYPE-A", "TYPE-B"};
  for (int32_t i = 0; i < 2; ++i) {
    const bool chosen = i == choice;
    const float y = static_cast<float>(51 * i);
    Fill(spriteRenderer, 34.0f, y + 66.0f, 130.0f, 37.0f,
         chosen ? Selene::ColorF{1.0f, blink, blink, 1.0f} : kGrey);
    Fill(spriteRenderer, 35.0f, y + 67.0f, 128.0f, 35.0f, kBlack);
    text.Render(labels[i], 63.0f, y + 75.0f,
                chosen ? Selene::ColorF{shade, shade, shade, 1.0f} : kGrey);
  }
}

void ScenePlayerSelect::RenderPortrait() const {
  const AnimationInfo* portrait = choice == 0 ? portraitA : portraitB;
  // The animation's frame step divides by its length: an empty one is not
  // drawn.
  if (portrait == nullptr ||
      static_cast<int64_t>(portrait->frames) * static_cast<int64_t>(portrait->interval) <= 0) {
    return;
  }
  // A texture index outside the game's slots is not drawn.
  if (portrait->texture < 0 || portrait->texture >= kTextureSlots) return;
  const float w = std::trunc(portrait->w);
  const float h = std::trunc(portrait->h);
  // Centred on (245, 95), with the size truncated and the corner rounded, so the portrait lands on
  // whole pixels.
  const Selene::RectF dst{std::round(kPortraitX - w / 2.0f), std::round(kPortraitY - h / 2.0f), w,
                          h};
  const float c = 1.0f - static_cast<float>((frame / 4) % 2) * 0.3f;
  // The animation frame advances every 11 frames, and the brightness alternates between 1 and 0.7
  // every 4.
  spriteRenderer->DrawSquare(dst, PRIORITY_DEFAULT, Selene::ColorF{c, c, c, 1.0f},
                             portrait->GetFrameRect(frame / 11),
                             Game::Instance().textures[portrait->texture], 0, 0, Selene::AB_BLEND);
}

void ScenePlayerSelect::RenderDescription() const {
  SpriteText& text = *Game::Instance().spriteText;
  const Selene::ColorF color = choice == 0 ? Selene::ColorF{1.0f, 0.5f, 0.4f, 1.0f}
                                           : Selene::ColorF{0.35f, 0.55f, 1.0f, 1.0f};
  const Description& d = DescriptionOf(choice);
  text.RenderP(d.lines[0], 50.0f, 200.0f, color);
  text.RenderP(d.lines[1], 50.0f, 215.0f, color);
}

void ScenePlayerSelect::DropPreviews() {
  Game& game = Game::Instance();
  for (const std::shared_ptr<Player>& preview : {previewA, previewB}) {
    // Copied before Dead(), so the search below matches the children the preview had before dying.
    const std::vector<Bullet*> children = preview->children;
    preview->Dead();
    // The circle effect of the preview's reset would stay behind, frozen, in
    // the effect list: nothing updates that list until the next stage.
    ActorList* effects = game.effectList;
    // Without an effect list nothing is removed, but both previews are still let go below.
    if (effects == nullptr) continue;
    // `erase` returns the next element, so the iterator stays valid. Effects that were not
    // children are stepped past.
    for (auto it = effects->begin(); it != effects->end();) {
      if (std::find(children.begin(), children.end(), it->get()) == children.end()) {
        ++it;
        continue;
      }
      std::shared_ptr<Bullet> circle = std::move(*it);
      it = effects->erase(it);
      circle->isdead = true;
      circle->Reset();
      ReleaseActorToPool(std::move(circle));
    }
  }
  // Neither keeps a link to the other once both are let go.
  LetGo(game, *previewA);
  LetGo(game, *previewB);
  previewA.reset();
  previewB.reset();
}

void ScenePlayerSelect::NextScene() {
  const Scenes r = request;
  if (r != SCENE_TITLE && r != SCENE_ACTORSTEST1) return;
  request = SCENE_NONAME;
  Game& game = Game::Instance();
  DropPreviews();
  if (r == SCENE_TITLE) {
    game.sceneList->Pop();
    return;
  }
  // This scene may be gone after the first pop: only locals from here on.
  const int32_t stage = StageOfKind(kind);
  // True selects TYPE-B.
  SelectPlayer(game, choice != 0);
  game.ClearRunCounters();
  game.sceneList->Pop();
  game.sceneList->Pop();  // the title
  if (stage == kExtraStageId) {
    // A mild value of -1 calls RestoreMild instead of taking a backup. Either way the extra stage
    // is played with mild 0.
    if (game.settings.mild == -1) {
      game.RestoreMild();
    } else {
      game.exMildBackup = game.settings.mild;
    }
    game.settings.mild = 0;
  }
  game.sceneList->Push(std::make_shared<SceneActorsTest1>(stage, false, false, "", nullptr));
}
