/*
 * Draws the 64-pixel panel right of the field: the frame image with a mode marker, the face window
 * with its dialogue lines, and the score, point and ratio texts. When the renderer is not drawing,
 * DrawSidePanel only resets the text size; otherwise it draws the frame first, then the face
 * window (outside demos, while the face timer is not -1), then the texts. The text helpers borrow
 * the game's shared SpriteText, setting its priority and size and putting the priority back
 * afterwards. PanelRatioColor and FaceTextColor only choose colours from their arguments.
 */
#include "stage/side_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actors/player.h"
#include "core/format.h"
#include "core/game.h"
#include "core/sprite_text.h"

namespace {

constexpr int32_t kPriority = 17;
constexpr int32_t kTextureChars2 = 1;
constexpr int32_t kTextureFace = 10;
constexpr int32_t kExStage = 6;
constexpr float kPanelX = 256.0f;
constexpr float kTextX = 260.0f;

constexpr Selene::ColorF kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Selene::ColorF kOrange{1.0f, 0.7f, 0.3f, 1.0f};
constexpr Selene::ColorF kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Selene::ColorF kFaint{1.0f, 1.0f, 1.0f, 0.5f};
constexpr Selene::ColorF kOverlay{1.0f, 1.0f, 1.0f, 0.8f};

// A 64 by 64 cell of the panel at (256, 176): the marker and the window.
constexpr Selene::RectF kWindow{kPanelX, 176.0f, 64.0f, 64.0f};

// The EX stage uses table 2 whatever the mild setting; otherwise table 1 for mild and 0 for
// normal.
int32_t RankingTableInPlay(const Game& game, int32_t stageId) {
  if (stageId == kExStage) return 2;
  return game.settings.mild != 0 ? 1 : 0;
}

void DrawFrameAndMarker(const SidePanelView& view, const Game& game,
                        Selene::ISpriteRenderer& sprites) {
  Selene::ITexture* chars = game.textures[kTextureChars2];
  sprites.DrawSquare(Selene::RectF{kPanelX, 0.0f, 64.0f, 240.0f}, kPriority, kWhite,
                     Selene::RectF{448.0f, 0.0f, 64.0f, 240.0f}, chars, 0, 0, Selene::AB_OPACITY);
  // A negative row means no marker, which is the normal mode; EX takes row 304 before mild's row
  // 240 is considered.
  float markerRow = -1.0f;
  if (view.stageId == kExStage) {
    markerRow = 304.0f;
  } else if (game.settings.mild != 0) {
    markerRow = 240.0f;
  }
  if (markerRow < 0.0f) return;
  sprites.DrawSquare(kWindow, kPriority, kWhite, Selene::RectF{448.0f, markerRow, 64.0f, 64.0f},
                     chars, 0, 0, Selene::AB_OPACITY);
}

void DrawFaceWindow(const SidePanelView& view, const Game& game, Selene::ISpriteRenderer& sprites,
                    SpriteText& text) {
  const FaceWindow& face = *view.face;
  Selene::ITexture* faces = game.textures[kTextureFace];
  sprites.DrawSquare(kWindow, kPriority, kWhite, Selene::RectF{0.0f, 0.0f, 64.0f, 64.0f}, faces, 0,
                     0, Selene::AB_OPACITY);
  // g alternates between 0.5 and 1.0 every two frames (frames 0 and 1 dim, 2 and 3 bright).
  const float g = 0.5f + 0.5f * static_cast<float>((view.frame / 2) % 2);
  // Face 0 takes source x 32 and face 2 takes 96; the widening keeps the + 1 from overflowing.
  const float faceX = 32.0f * static_cast<float>(static_cast<int64_t>(face.faceId) + 1);
  sprites.DrawSquare(Selene::RectF{272.0f, 179.0f, 32.0f, 32.0f}, kPriority,
                     Selene::ColorF{g, g, g, 1.0f}, Selene::RectF{faceX, 0.0f, 32.0f, 32.0f}, faces,
                     0, 0, Selene::AB_BLEND);

  // The shared text drawer's priority is saved here and restored after the lines so that other
  // users keep their own.
  const int32_t priority = text.priority;
  text.priority = kPriority;
  const Selene::ColorF color = FaceTextColor(face.faceId);
  for (int32_t i = 0; i < FaceWindow::kLines; ++i) {
    // A timer of -1 hides that line; shown lines sit 8 pixels apart from y 215.
    if (face.lineTimers[i] == -1) continue;
    text.RenderP(face.lines[i], kPanelX, 215.0f + 8.0f * static_cast<float>(i), color);
  }
  text.priority = priority;

  if (face.flash != -1) {
    // faceTimer 0 gives full white, 5 gives 0.5 and 10 or more gives none; a negative timer is
    // held at 1 by the min.
    const float a = std::min(1.0f, 1.0f - static_cast<float>(face.faceTimer) / 10.0f);
    sprites.FillRect(kWindow, kPriority, Selene::ColorF{1.0f, 1.0f, 1.0f, a}, Selene::AB_ADD);
  }
}

void DrawTexts(const SidePanelView& view, const Game& game, SpriteText& text) {
  const int32_t priority = text.priority;
  text.priority = kPriority;
  text.size = 1.0f;
  const float h = static_cast<float>(text.height);

  // Without a player the score reads 0.
  const int64_t score = game.player != nullptr ? game.player->score : 0;
  const int64_t top = game.GetRankingScore(RankingTableInPlay(game, view.stageId), 0);
  const bool aboveTop = score > top;
  // Once the score passes the table's top, it is shown as the high score and blinks red on frames
  // where frame / 2 is even.
  const Selene::ColorF hiColor = aboveTop && (view.frame / 2) % 2 == 0 ? kRed : kWhite;
  text.Render("HISCORE", kTextX, 0.0f, kOrange);
  text.Render(FormatScore(aboveTop ? score : top), kTextX, h + 1.0f, hiColor);
  text.Render("SCORE", kTextX, 2.0f * h + 9.0f, kOrange);
  text.Render(FormatScore(score), kTextX, 3.0f * h + 10.0f, kWhite);
  text.Render("LIFE", kTextX, 4.0f * h + 18.0f, kOrange);
  text.Render("BOMB", kTextX, 5.0f * h + 39.0f, kOrange);
  text.Render("BASE", kTextX, 6.0f * h + 61.0f, kOrange);

  char buffer[32];
  // The point value is padded to four characters so that the faint "*" at x 290 stays beside it.
  std::snprintf(buffer, sizeof buffer, "%4d", game.point);
  text.Render(buffer, 266.0f, 8.0f * h + 62.0f, kWhite);
  text.Render("*", 290.0f, 8.0f * h + 62.0f, kFaint);

  text.size = 2.0f;
  // The ratio is drawn at double size with two zero-padded digits; the size goes back to 1 for the
  // texts that follow.
  std::snprintf(buffer, sizeof buffer, "%02d", game.ratio);
  text.Render(buffer, 296.0f, 7.0f * h + 62.0f,
              PanelRatioColor(game.ratio, game.ratioBoost != 0, view.frame));
  text.size = 1.0f;

  // Demonstrations also play from a replay, but only a real replay shows the label.
  if (view.isReplay && !view.isDemoMode) text.Render("REPLAY", 1.0f, 231.0f, kOverlay);
  if (game.settings.showFps != 0 && game.engineCore != nullptr) {
    // The value is left-aligned with one decimal, so 59.94 shows as "59.9fps".
    std::snprintf(buffer, sizeof buffer, "%-2.1ffps",
                  static_cast<double>(game.engineCore->GetFPS()));
    text.RenderFont4(buffer, 228.0f, 231.0f, kOverlay);
  }
  text.priority = priority;
}

}  // namespace

Selene::ColorF PanelRatioColor(int32_t ratio, bool boost, int32_t frame) {
  struct Band {
    Selene::ColorF first, second;
  };
  static constexpr Band kBoost{{0.2f, 0.8f, 0.4f, 1.0f}, {0.1f, 0.6f, 0.1f, 1.0f}};
  static constexpr Band kBands[] = {
      {{1.0f, 1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 0.5f}},  // 1 and below
      {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},  // 2 to 15
      {{1.0f, 1.0f, 0.0f, 1.0f}, {0.6f, 0.6f, 0.0f, 1.0f}},  // 16 to 31
      {{1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},  // 32 to 55
      {{1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}},  // 56 and above
  };
  // Boost mode overrides the ratio bands; for example ratio 20 without boost picks the yellow
  // band.
  const Band& band = boost        ? kBoost
                     : ratio < 2  ? kBands[0]
                     : ratio < 16 ? kBands[1]
                     : ratio < 32 ? kBands[2]
                     : ratio < 56 ? kBands[3]
                                  : kBands[4];
  // The band's two colours swap every four frames: frames 0 to 3 take the second colour and 4 to 7
  // the first.
  return (frame / 4) % 2 != 0 ? band.first : band.second;
}

Selene::ColorF FaceTextColor(int32_t faceId) {
  static constexpr Selene::ColorF kColors[] = {
      {1.0f, 0.5f, 0.5f, 1.0f},
      {0.8f, 0.8f, 0.3f, 1.0f},
      {0.3f, 0.65f, 1.0f, 1.0f},
      {0.3f, 0.65f, 1.0f, 1.0f},
      {0.3f, 0.85f, 0.4f, 1.0f},
      {227.0f / 255.0f, 132.0f / 255.0f, 227.0f / 255.0f, 1.0f},
      {150.0f / 255.0f, 150.0f / 255.0f, 250.0f / 255.0f, 1.0f},
      {1.0f, 0.3f, 0.3f, 1.0f},
  };
  // Ids 1 to 8 index entries 0 to 7, so face 3 and face 4 share the light blue; any other id, 0
  // included, is white.
  if (faceId < 1 || faceId > 8) return kWhite;
  return kColors[faceId - 1];
}

void DrawSidePanel(const SidePanelView& view, const Game& game, Selene::ISpriteRenderer& sprites) {
  SpriteText* text = game.spriteText;
  // In a frame that is not drawn, only the text size is put back.
  if (!sprites.IsDrawing()) {
    // Nothing shows; the text drawer is left as drawing leaves it.
    if (text != nullptr) text->size = 1.0f;
    return;
  }
  DrawFrameAndMarker(view, game, sprites);
  // Without a text drawer, only the frame and the marker are drawn.
  if (text == nullptr) return;
  if (!view.isDemoMode && view.face != nullptr && view.face->faceTimer != -1) {
    DrawFaceWindow(view, game, sprites, *text);
  }
  DrawTexts(view, game, *text);
}
