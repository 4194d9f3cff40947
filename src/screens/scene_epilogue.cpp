/*
 * Plays one of two scripted epilogues driven only by the counter. Route tables fix when the music
 * fades and when the closing text appears, StoryLine tables time each caption, and Envelope pairs
 * time the two pictures. Update starts the music at counter 60, fades it over the 200 frames
 * before the route's fadeEnd, and accepts decide from endFrame. Render draws the black fade-in,
 * the scrolling red scanlines, the caption or closing text, and both pictures blended into one
 * box. NextScene then replaces this screen and the stage below it with a fresh title.
 */
#include "screens/scene_epilogue.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "actors/player.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "core/input.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/shift_jis.h"
#include "core/sprite_text.h"

namespace {

constexpr int32_t kMusicStartFrame = 60;
constexpr int32_t kEndingMusic = 5;
constexpr int32_t kPictureTexture = 12;
constexpr int32_t kTextPriority = 20;
constexpr int32_t kFadePriority = 17;
constexpr float kStoryX = 30.0f, kStoryY = 185.0f;

// What differs between the routes: when the music fades, when the closing
// text and the button come, and which half of the picture sheet is shown.
struct Route {
  // From here, Update scales the volume by (fadeEnd - counter) / 200, so fadeEnd must stay 200
  // after fadeStart. For example, route B at counter 3080 plays at half volume.
  int32_t fadeStart;
  int32_t fadeEnd;  // the volume reaches 0 here
  int32_t endFrame;
  // The source y on the picture sheet; the two pictures sit side by side, 128 pixels apart, in
  // that row.
  float pictureRow;
};
constexpr Route kRouteA{3300, 3500, 3510, 96.0f};
constexpr Route kRouteB{2980, 3180, 3190, 0.0f};

const Route& RouteOf(bool routeA) { return routeA ? kRouteA : kRouteB; }

struct StoryLine {
  int32_t from;  // inclusive
  int32_t to;    // exclusive
  const char* text;
};

// Half-open ranges in rising order; the gaps, such as 840 to 930, show no text.
constexpr StoryLine kStoryA[] = {
    {240, 540, "屋敷の奥深くで、オルリクスはついにコルヴェンを見つけた。"},
    {540, 840, "コルヴェンは失くし物を取り戻すと、さっそく新しい弾幕を披露した。"},
    {930, 1130, "「いつもの拡散弾がいいかなって思ったのよね。"},
    {1130, 1330, "「ある名作のボムと、別の名作のショットをイメージして……"},
    {1330, 1530, "「やっぱり火力こそすべて。撃ち込む感覚がたまらないの！"},
    {1530, 1730, "\u3000\u2026\u2026\u2026\u2026\u2026\u2026\u2026\u2026\u2026\u2026"},
    {1880, 2180, "それから間もなく、神社の隣にゲームセンターが開店した。"},
    {2180, 2480, "店内には見渡すかぎり、シューティングゲームが並んでいる。"},
    {2570, 2870, "「外の世界では、もう誰もこういうのを遊ばないの？"},
    {2870, 3170, "\u3000さみしいわね、こんなに楽しいものはないのに。」"},
    {3210, 3510, "郷の夕暮れに、今日もにぎやかな明かりがともる。"},
};

constexpr StoryLine kStoryB[] = {
    {240, 540, "コルヴェンを探して、オルリクスは屋敷までやって来た。"},
    {540, 840, "けれど、そこにコルヴェンの姿はなかった。"},
    {840, 1240, "返すはずの失くし物を手にしたまま、彼女は屋敷を後にした。"},
    {1360, 1660, "―――あれから、どれほどの時が流れたのだろう。"},
    {1900, 2200, "にぎやかで楽しかった日々が、まるで昨日のことのようだ。"},
    {2200, 2600, "「きっとすぐに、コルヴェンはまたあののんきな笑顔を見せてくれる。"},
    {2600, 3100, "そう言い聞かせながら、かすんでいくコルヴェンの顔を思い出す。"},
};

// A line converted once for the bitmap font.
struct EncodedLine {
  int32_t from;
  int32_t to;
  std::string text;
};

template <size_t N>
std::vector<EncodedLine> Encode(const StoryLine (&lines)[N]) {
  std::vector<EncodedLine> out;
  for (const StoryLine& line : lines) out.push_back({line.from, line.to, ToShiftJis(line.text)});
  return out;
}

// A picture's alpha: rising over [riseFrom, riseTo), 1 until fallFrom,
// falling over [fallFrom, fallTo), 0 outside.
struct Envelope {
  int32_t riseFrom, riseTo, fallFrom, fallTo;

  float At(int32_t counter) const {
    const float c = static_cast<float>(counter);
    if (counter < riseFrom) return 0.0f;
    // For example, kPicturesA[1] at counter 2495 gives (2495 - 2480) / 30 = 0.5.
    if (counter < riseTo) return (c - static_cast<float>(riseFrom)) / (riseTo - riseFrom);
    if (counter < fallFrom) return 1.0f;
    if (counter < fallTo) return 1.0f - (c - static_cast<float>(fallFrom)) / (fallTo - fallFrom);
    return 0.0f;
  }
};
constexpr Envelope kPicturesA[2] = {{900, 930, 1790, 1820}, {2480, 2510, 3170, 3230}};
// Route B's first picture rises over an empty range, so At returns 1 from counter 0 and never
// reaches the rise division.
constexpr Envelope kPicturesB[2] = {{0, 0, 1660, 1690}, {1690, 1720, 1840, 1870}};

void StopMusic(Game& game) {
  for (Selene::IStreamSound* music : game.bgms) {
    if (music != nullptr) music->Stop();
  }
}

}  // namespace

const std::string& EpilogueLine(bool routeA, int32_t counter) {
  // Function-local statics: both routes are converted on the first call and reused afterwards,
  // which also keeps the returned references valid.
  static const std::vector<EncodedLine> storyA = Encode(kStoryA);
  static const std::vector<EncodedLine> storyB = Encode(kStoryB);
  static const std::string none;
  // Linear search where the first line whose range holds the counter wins. For example, route A at
  // counter 1200 returns its 1130 to 1330 line.
  for (const EncodedLine& line : routeA ? storyA : storyB) {
    if (counter >= line.from && counter < line.to) return line.text;
  }
  return none;
}

SceneEnding::SceneEnding(int32_t route) : Scene(SCENE_ENDING), route(route) {
  Game& game = Game::Instance();
  UnlockAcv(Acv{2});
  // Settings change before the SaveConfig call at the end, so the saved file already holds `extra`
  // = 1 and the restored MILD.
  game.settings.extra = 1;
  if (game.player->continued == 0) UnlockAcv(Acv{4});
  game.ClearStageCounters();
  std::fill(std::begin(game.stageBombed), std::end(game.stageBombed), false);
  std::fill(std::begin(game.stageAttacked), std::end(game.stageAttacked), false);
  game.RestoreMild();
  game.SaveConfig();
}

void SceneEnding::Update() {
  core->GetInputManager()->Update();
  Game& game = Game::Instance();
  const Route& r = RouteOf(route != 0);
  Selene::IStreamSound* music = game.GetBGM(kEndingMusic);
  const float volume = static_cast<float>(game.settings.volumeBGM);

  // Runs once, on exactly counter 60. The ending track's volume is set first, StopMusic then
  // silences every track in bgms, and Play starts the ending track afresh.
  if (frame == kMusicStartFrame) {
    if (music != nullptr) music->SetVolume(volume);
    StopMusic(game);
    // Once from the start, then the loop from 2.37 s repeated forever.
    const Selene::SPlayBlock blocks[2] = {{0, 0.0f, 21.38f}, {-1, 2.37f, 21.38f}};
    if (music != nullptr) music->Play(blocks, 2);
  }
  if (frame >= r.fadeStart) {
    // Clamped at 0 so counters past fadeEnd give no negative volume; once v drops below the
    // threshold, StopMusic runs every frame.
    const float v = std::max(volume * static_cast<float>(r.fadeEnd - frame) / 200.0f, 0.0f);
    if (music != nullptr) music->SetVolume(v);
    if (v < 0.0001f) StopMusic(game);
  }
  // Decide only counts from endFrame, the first counter that shows the closing text instead of the
  // story.
  if (frame >= r.endFrame && game.input->IsPush(kButtonDecide)) {
    request = SCENE_END;
  }
}

void SceneEnding::Render() {
  Game& game = Game::Instance();
  SpriteText& text = *game.spriteText;
  const int32_t savedPriority = text.priority;
  text.priority = kTextPriority;
  const bool routeA = route != 0;
  const float f = static_cast<float>(frame);
  const Selene::ColorF white{1.0f, 1.0f, 1.0f, 1.0f};

  // The black veil fades from full at counter 0 to none at 240; for example, it is at half at
  // counter 120.
  const float fade = frame < 240 ? 1.0f - f / 240.0f : 0.0f;
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kFadePriority,
                           Selene::ColorF{0.0f, 0.0f, 0.0f, fade}, Selene::AB_BLEND);
  const float lineAlpha = 0.8f + 0.2f * static_cast<float>((frame / 3) % 2);
  for (int32_t y = 0; y < 240; y += 3) {
    spriteRenderer->FillRect(Selene::RectF{0.0f, static_cast<float>(y + frame % 3), 320.0f, 1.0f},
                             PRIORITY_DEFAULT, Selene::ColorF{0.4f, 0.0f, 0.0f, lineAlpha},
                             Selene::AB_BLEND);
  }

  text.size = 2.0f;
  text.Render("EPILOGUE", 10.0f, 10.0f, white);
  text.size = 1.0f;
  const Route& r = RouteOf(routeA);
  if (frame < r.endFrame) {
    text.RenderP(EpilogueLine(routeA, frame), kStoryX, kStoryY, white);
  } else if (routeA) {
    text.RenderP("-- ED ROUTE A --  CONGRATURATION!", kStoryX, kStoryY, white);
    text.RenderP("                  PRESS BUTTON TO RETURN", kStoryX, kStoryY + 16.0f, white);
  } else {
    text.RenderP("-- ED ROUTE B --  PRESS BUTTON TO RETURN", kStoryX, kStoryY, white);
  }

  const Selene::RectF box{96.0f, 60.0f, 128.0f, 96.0f};
  // The opaque black box is drawn first, so the pictures' alphas blend against black.
  spriteRenderer->FillRect(box, PRIORITY_DEFAULT, Selene::ColorF{0.0f, 0.0f, 0.0f, 1.0f},
                           Selene::AB_OPACITY);
  // Toggles between 0.9 and 1.0 every 2 frames and scales both envelopes.
  const float shimmer = 0.9f + 0.1f * static_cast<float>((frame / 2) % 2);
  const Envelope* pictures = routeA ? kPicturesA : kPicturesB;
  for (int32_t i = 0; i < 2; ++i) {
    // Picture i is taken from x 128 * i on the sheet, in the route's row.
    const Selene::RectF src{128.0f * static_cast<float>(i), r.pictureRow, 128.0f, 96.0f};
    spriteRenderer->DrawSquare(box, PRIORITY_DEFAULT,
                               Selene::ColorF{1.0f, 1.0f, 1.0f, pictures[i].At(frame) * shimmer},
                               src, game.textures[kPictureTexture], 0, 0, Selene::AB_BLEND);
  }
  text.priority = savedPriority;
}

void SceneEnding::NextScene() {
  if (request != SCENE_END) return;
  request = SCENE_NONAME;
  Game& game = Game::Instance();
  // This scene is destroyed by the first pop: nothing of it is touched after.
  game.sceneList->Pop();
  // The second pop removes the stage scene below, before the new title is pushed.
  game.sceneList->Pop();
  PushNewScene(*game.sceneList, SCENE_TITLE);
  game.UpdateContinueCredits();
}
